/*
 * Routes every modal interaction through static functions that all check one shared pointer,
 * s_script. When it is set, the request goes to the DialogScript, which records it and answers;
 * otherwise the real Qt box, file dialog, dialog or menu runs. All message box kinds funnel into
 * showMessage, which builds the box, sets the default button, names the standard buttons and may
 * relabel OK. DialogScript sets and restores s_script itself, so creating and destroying a script
 * is the only switch between shown and scripted behaviour.
 */
#include "platform/dialogs.h"

#include "platform/dialogscript.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>

// Null means real dialogs are shown. Only DialogScript, as a friend, changes this pointer.
DialogScript *Dialogs::s_script = nullptr;

static void nameButtons(QMessageBox &box)
{
    // Standard buttons the box does not offer are skipped, and buttons outside this table keep
    // Qt's own object names.
    static const std::pair<QMessageBox::StandardButton, const char *> buttonNames[] = {
        {QMessageBox::Ok, "okButton"},
        {QMessageBox::Yes, "yesButton"},
        {QMessageBox::No, "noButton"},
        {QMessageBox::Cancel, "cancelButton"},
    };
    for (const auto &[standardButton, name] : buttonNames) {
        if (QAbstractButton *button = box.button(standardButton))
            button->setObjectName(QLatin1String(name));
    }
}

static QMessageBox::Icon iconFor(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::Warning:
        return QMessageBox::Warning;
    case Dialogs::Kind::Critical:
        return QMessageBox::Critical;
    case Dialogs::Kind::Question:
        return QMessageBox::Question;
    // Kinds that are not message boxes fall back to Information; the public functions only pass
    // the four message kinds.
    default:
        return QMessageBox::Information;
    }
}

QMessageBox::StandardButton Dialogs::showMessage(Kind kind, QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton,
                                                 const QString &okText)
{
    if (s_script)
        return s_script->answerMessage(kind, title, text, buttons);
    QMessageBox box(iconFor(kind), title, text, buttons, parent);
    // NoButton leaves the choice of default button to Qt.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    nameButtons(box);
    if (!okText.isEmpty()) {
        // The button keeps the name "okButton", because nameButtons ran first and only its text
        // changes. When OK is not offered, okText is ignored.
        if (QAbstractButton *ok = box.button(QMessageBox::Ok))
            ok->setText(okText);
    }
    // For a box built from standard buttons, exec returns the value of the clicked standard
    // button, which is converted back to the enum here.
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton Dialogs::information(QWidget *parent, const QString &title,
                                                 const QString &text)
{
    return showMessage(Kind::Information, parent, title, text, QMessageBox::Ok,
                       QMessageBox::NoButton);
}

QMessageBox::StandardButton Dialogs::warning(QWidget *parent, const QString &title,
                                             const QString &text,
                                             QMessageBox::StandardButtons buttons)
{
    return showMessage(Kind::Warning, parent, title, text, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton Dialogs::critical(QWidget *parent, const QString &title,
                                              const QString &text)
{
    return showMessage(Kind::Critical, parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox::StandardButton Dialogs::question(QWidget *parent, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return showMessage(Kind::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Dialogs::questionWithOkText(QWidget *parent, const QString &title,
                                                        const QString &text, const QString &okText,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return showMessage(Kind::Question, parent, title, text, buttons, defaultButton, okText);
}

bool Dialogs::printSetup(QWidget *parent, PrintSetupChoice &choice,
                         const std::function<bool(QWidget *, PrintSetupChoice &)> &show)
{
    if (s_script)
        return s_script->answerPrintSetup(choice);
    // show runs only when no script is installed; a scripted answer never creates the real dialog.
    return show(parent, choice);
}

QString Dialogs::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                              const QString &filter)
{
    if (s_script)
        return s_script->answerFileName(Kind::OpenFile, caption, directory);
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString Dialogs::saveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath,
                              const QString &filter)
{
    if (s_script)
        return s_script->answerFileName(Kind::SaveFile, caption, suggestedPath);
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

int Dialogs::execDialog(QDialog *dialog)
{
    if (s_script)
        return s_script->answerDialog(dialog);
    return dialog->exec();
}

QAction *Dialogs::execMenu(QMenu *menu, const QPoint &screenPos, QAction *at)
{
    // Without a script, QMenu::exec triggers the chosen action itself and returns it.
    if (!s_script)
        return menu->exec(screenPos, at);
    // No menu is shown here, so the scripted choice is triggered by hand to match a real click; a
    // closed menu triggers nothing.
    QAction *chosen = s_script->answerMenu(menu);
    if (chosen)
        chosen->trigger();
    return chosen;
}
