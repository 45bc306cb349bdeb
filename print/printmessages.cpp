/*
 * Wraps each message box of printing and export so that it is shown through the Dialogs facade and
 * then, if a print journal is current, logged with its kind, title, text and answer. Each public
 * method shows its dialog first and passes the button that closed it to recorded(). recorded()
 * journals that answer and returns it unchanged. Without a current journal nothing is logged, but
 * the caller still gets the answer.
 */
#include "printmessages.h"

#include "print/spool/printjournal.h"

#include "platform/dialogs.h"

namespace {

// Only the five answers below get their own word. Any other button, including NoButton, is
// journaled as "none".
QString answerName(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes:
        return QStringLiteral("yes");
    case QMessageBox::No:
        return QStringLiteral("no");
    case QMessageBox::Ok:
        return QStringLiteral("ok");
    case QMessageBox::Cancel:
        return QStringLiteral("cancel");
    default:
        return QStringLiteral("none");
    }
}

// Runs after the dialog has closed, so the journal line always carries the real answer. The
// journal is looked up on each call, so a journal installed or removed between messages takes
// effect at once.
QMessageBox::StandardButton recorded(const char *kind, const QString &title, const QString &text,
                                     QMessageBox::StandardButton answer)
{
    if (PrintJournal *journal = PrintJournal::current())
        journal->message(QLatin1String(kind), title, text, answerName(answer));
    return answer;
}

} // namespace

QMessageBox::StandardButton PrintMessages::information(QWidget *parent, const QString &title,
                                                       const QString &text)
{
    return recorded("information", title, text, Dialogs::information(parent, title, text));
}

QMessageBox::StandardButton PrintMessages::warning(QWidget *parent, const QString &title,
                                                   const QString &text,
                                                   QMessageBox::StandardButtons buttons)
{
    return recorded("warning", title, text, Dialogs::warning(parent, title, text, buttons));
}

QMessageBox::StandardButton PrintMessages::critical(QWidget *parent, const QString &title,
                                                    const QString &text)
{
    return recorded("critical", title, text, Dialogs::critical(parent, title, text));
}

QMessageBox::StandardButton PrintMessages::question(QWidget *parent, const QString &title,
                                                    const QString &text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton,
                                                    const QString &okText)
{
    // A non-empty okText selects the facade's variant with custom OK wording; the journal line
    // looks the same either way.
    const QMessageBox::StandardButton answer
        = okText.isEmpty()
              ? Dialogs::question(parent, title, text, buttons, defaultButton)
              : Dialogs::questionWithOkText(parent, title, text, okText, buttons, defaultButton);
    return recorded("question", title, text, answer);
}
