#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class DialogScript;
class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

// What the print setup dialog edits: the printer, the copies and, for print to file, the path.
struct PrintSetupChoice
{
    QString printer;
    int copies = 1;
    QString outputFile; // empty: print to the printer
    QString paper;      // shown, not edited
};

// Every message box, file dialog, own modal dialog and popup menu of the program goes through
// here. The boxes keep their titles and texts and name their buttons "okButton", "yesButton",
// "noButton" and "cancelButton". While a DialogScript is installed (in tests and headless tools)
// nothing modal is shown: the script records each request and supplies the answer.
class Dialogs
{
public:
    enum class Kind {
        Information,
        Warning,
        Critical,
        Question,
        OpenFile,
        SaveFile,
        PrintSetup,
        Dialog,
        Menu
    };

    static QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                                   const QString &text);
    static QMessageBox::StandardButton
    warning(QWidget *parent, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    static QMessageBox::StandardButton critical(QWidget *parent, const QString &title,
                                                const QString &text);
    static QMessageBox::StandardButton
    question(QWidget *parent, const QString &title, const QString &text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A question whose OK button carries `okText` (and keeps the name "okButton").
    static QMessageBox::StandardButton
    questionWithOkText(QWidget *parent, const QString &title, const QString &text,
                       const QString &okText, QMessageBox::StandardButtons buttons,
                       QMessageBox::StandardButton defaultButton);

    // Shows the print setup dialog through `show`, which edits `choice` and returns whether the
    // user accepted; a script answers instead while installed.
    static bool printSetup(QWidget *parent, PrintSetupChoice &choice,
                           const std::function<bool(QWidget *, PrintSetupChoice &)> &show);

    // Runs one of the program's own dialogs modally and returns its result code.
    static int execDialog(QDialog *dialog);
    // Pops up a menu at `screenPos` with `at` under the pointer; the chosen entry is triggered
    // and returned, or null when the menu is closed.
    static QAction *execMenu(QMenu *menu, const QPoint &screenPos, QAction *at = nullptr);

    // Both return an empty text when the user cancels.
    static QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                const QString &filter);
    static QString saveFileName(QWidget *parent, const QString &caption,
                                const QString &suggestedPath, const QString &filter);

private:
    friend class DialogScript;
    static QMessageBox::StandardButton showMessage(Kind kind, QWidget *parent, const QString &title,
                                                   const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton,
                                                   const QString &okText = QString());
    static DialogScript *s_script;
};
