/*
 * Records each request in m_requests and answers it from the matching queue first. Message boxes,
 * file names and print setups fall back to m_policy when their queue is empty. Construction makes
 * this script the current Dialogs::s_script and destruction restores the one before it, so scripts
 * nest and must end in reverse order of creation.
 */
#include "platform/dialogscript.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

DialogScript::DialogScript()
    : m_previous(Dialogs::s_script)
{
    Dialogs::s_script = this;
}

DialogScript::~DialogScript()
{
    Dialogs::s_script = m_previous;
}

QMessageBox::StandardButton DialogScript::answerMessage(Dialogs::Kind kind, const QString &title,
                                                        const QString &text,
                                                        QMessageBox::StandardButtons buttons)
{
    // The request is recorded before any answer, so it appears even when policy decides. A queued
    // button is returned even if the box does not offer it.
    m_requests.append({kind, title, text});
    if (!m_buttons.isEmpty())
        return m_buttons.dequeue();
    // Returns the first listed button that the box offers, e.g. Accept on Yes|No gives Yes and on
    // Ok|Cancel gives Ok; with no match it returns NoButton.
    const auto firstOffered = [buttons](std::initializer_list<QMessageBox::StandardButton> order) {
        for (QMessageBox::StandardButton button : order) {
            if (buttons.testFlag(button))
                return button;
        }
        return QMessageBox::NoButton;
    };
    if (m_policy == Policy::Accept)
        return firstOffered({QMessageBox::Yes, QMessageBox::Ok});
    if (m_policy == Policy::Refuse)
        return firstOffered({QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok});
    // The default policy prefers Cancel, and otherwise picks the lowest-valued offered button from
    // Ok upwards. E.g. Yes|No gives Yes, since Yes (0x4000) is below No (0x10000).
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (buttons.testFlag(QMessageBox::StandardButton(bit)))
            return QMessageBox::StandardButton(bit);
    }
    return QMessageBox::NoButton;
}

QString DialogScript::answerFileName(Dialogs::Kind kind, const QString &caption,
                                     const QString &path)
{
    m_requests.append({kind, caption, path});
    // An empty queue answers like a cancelled file dialog, with an empty name.
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}

bool DialogScript::answerPrintSetup(PrintSetupChoice &choice)
{
    // The print setup request carries no title; its text is the printer chosen so far.
    m_requests.append({Dialogs::Kind::PrintSetup, QString(), choice.printer});
    if (m_printSetups.isEmpty())
        return m_policy == Policy::Accept;
    const std::optional<PrintSetupChoice> answer = m_printSetups.dequeue();
    // A queued null cancels and leaves the caller's choice untouched.
    if (!answer)
        return false;
    choice = *answer;
    return true;
}

int DialogScript::answerDialog(QDialog *dialog)
{
    m_requests.append({Dialogs::Kind::Dialog, dialog->windowTitle(), dialog->objectName()});
    if (m_dialogs.isEmpty())
        return QDialog::Rejected;
    // The dequeued answer is called with the real dialog object, which is never shown.
    return m_dialogs.dequeue()(dialog);
}

QAction *DialogScript::answerMenu(QMenu *menu)
{
    QStringList entries;
    for (const QAction *entry : menu->actions())
        entries.append(entry->objectName());
    // Actions without an object name, such as separators, add empty items to the comma-joined
    // list.
    m_requests.append({Dialogs::Kind::Menu, menu->objectName(), entries.join(QLatin1Char(','))});
    const QString chosen = m_menuEntries.isEmpty() ? QString() : m_menuEntries.dequeue();
    if (chosen.isEmpty())
        return nullptr;
    for (QAction *entry : menu->actions()) {
        // The first enabled action with that name wins. An unknown or disabled name closes the
        // menu, and the queued choice is still used up.
        if (entry->objectName() == chosen && entry->isEnabled())
            return entry;
    }
    return nullptr;
}
