#include "platform/dialogscript.h"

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
    m_requests.append({kind, title, text});
    if (!m_buttons.isEmpty())
        return m_buttons.dequeue();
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
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}
