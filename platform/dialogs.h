#pragma once

#include <QMessageBox>
#include <QString>

class DialogScript;
class QWidget;

// Every message box and file dialog of the program goes through here. The boxes keep their
// titles and texts and name their buttons "okButton", "yesButton", "noButton" and
// "cancelButton". While a DialogScript is installed (in tests) nothing modal is shown: the script
// records each request and supplies the answer.
class Dialogs
{
public:
    enum class Kind { Information, Warning, Critical, Question, OpenFile, SaveFile };

    static QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                                   const QString &text);
    static QMessageBox::StandardButton warning(QWidget *parent, const QString &title,
                                               const QString &text);
    static QMessageBox::StandardButton critical(QWidget *parent, const QString &title,
                                                const QString &text);
    static QMessageBox::StandardButton
    question(QWidget *parent, const QString &title, const QString &text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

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
                                                   QMessageBox::StandardButton defaultButton);
    static DialogScript *s_script;
};
