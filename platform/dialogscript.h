#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

// Stands in for the user in tests: while alive, every message box and file dialog of the program
// is recorded instead of shown and answered from the queued answers. A message box with no
// queued answer is answered with Cancel when it offers Cancel, otherwise with its first button;
// a file dialog with no queued answer is cancelled.
class DialogScript
{
public:
    struct Request
    {
        Dialogs::Kind kind;
        QString title;
        QString text; // the message, or the directory or suggested path of a file dialog
    };

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    void queueButton(QMessageBox::StandardButton button) { m_buttons.enqueue(button); }
    void queueFileName(const QString &fileName) { m_fileNames.enqueue(fileName); }

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    friend class Dialogs;
    QMessageBox::StandardButton answerMessage(Dialogs::Kind kind, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons);
    QString answerFileName(Dialogs::Kind kind, const QString &caption, const QString &path);

    QQueue<QMessageBox::StandardButton> m_buttons;
    QQueue<QString> m_fileNames;
    QList<Request> m_requests;
    DialogScript *m_previous = nullptr;
};
