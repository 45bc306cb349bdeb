#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <optional>

// Stands in for the user in tests and headless tools: while alive, every message box and dialog of
// the program is recorded instead of shown and answered from the queued answers. Without a queued
// answer the policy decides: by default a message box is answered with Cancel when it offers
// Cancel, otherwise with its first button, and a file or print setup dialog is cancelled;
// Accept answers Yes, else OK, and accepts a print setup unchanged; Refuse answers No, else
// Cancel, else OK.
class DialogScript
{
public:
    struct Request
    {
        Dialogs::Kind kind;
        QString title;
        QString text; // the message, or the directory or suggested path of a file dialog
    };

    enum class Policy { Default, Accept, Refuse };

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    void queueButton(QMessageBox::StandardButton button) { m_buttons.enqueue(button); }
    void queueFileName(const QString &fileName) { m_fileNames.enqueue(fileName); }
    // A print setup answer: accepted with these values, or cancelled when null.
    void queuePrintSetup(const std::optional<PrintSetupChoice> &choice)
    {
        m_printSetups.enqueue(choice);
    }
    void setPolicy(Policy policy) { m_policy = policy; }

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    friend class Dialogs;
    QMessageBox::StandardButton answerMessage(Dialogs::Kind kind, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons);
    QString answerFileName(Dialogs::Kind kind, const QString &caption, const QString &path);
    bool answerPrintSetup(PrintSetupChoice &choice);

    QQueue<QMessageBox::StandardButton> m_buttons;
    QQueue<QString> m_fileNames;
    QQueue<std::optional<PrintSetupChoice>> m_printSetups;
    Policy m_policy = Policy::Default;
    QList<Request> m_requests;
    DialogScript *m_previous = nullptr;
};
