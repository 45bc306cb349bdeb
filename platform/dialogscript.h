#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>
#include <optional>

// Stands in for the user in tests and headless tools: while alive, every message box and dialog of
// the program is recorded instead of shown and answered from the queued answers. Without a queued
// answer the policy decides: by default a message box is answered with Cancel when it offers
// Cancel, otherwise with its first button, and a file or print setup dialog is cancelled;
// Accept answers Yes, else OK, and accepts a print setup unchanged; Refuse answers No, else
// Cancel, else OK. The program's own dialogs are rejected and menus closed unless an answer is
// queued, whatever the policy.
class DialogScript
{
public:
    struct Request
    {
        Dialogs::Kind kind;
        QString title;
        // The message, the directory or suggested path of a file dialog, or the object names of
        // a menu's entries separated by commas.
        QString text;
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
    // An answer to one of the program's own dialogs: it may fill in the dialog and returns the
    // result code (QDialog::Accepted or Rejected). Without one a dialog is rejected.
    void queueDialog(const std::function<int(QDialog *)> &answer) { m_dialogs.enqueue(answer); }
    // The entry chosen in the next popup menu, by object name; an empty name closes the menu,
    // which is also what happens without a queued choice.
    void queueMenuEntry(const QString &objectName) { m_menuEntries.enqueue(objectName); }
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
    int answerDialog(QDialog *dialog);
    QAction *answerMenu(QMenu *menu);

    QQueue<QMessageBox::StandardButton> m_buttons;
    QQueue<QString> m_fileNames;
    QQueue<std::optional<PrintSetupChoice>> m_printSetups;
    QQueue<std::function<int(QDialog *)>> m_dialogs;
    QQueue<QString> m_menuEntries;
    Policy m_policy = Policy::Default;
    QList<Request> m_requests;
    DialogScript *m_previous = nullptr;
};
