/*
 * A modal text entry dialog built around a QPlainTextEdit. edit() loads the text, runs the dialog
 * through Dialogs::execDialog() and returns the editor's text only when the dialog is accepted. An
 * event filter on the editor turns keys into accept, reject or a line break. Every text change
 * passes through enforceLimit(), which trims the text back to maximumLength.
 */
#include "textedit.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

TextEdit::TextEdit(QWidget *parent)
    : QDialog(parent)
    , m_editor(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TextEdit"));
    setWindowTitle(tr("Enter Text"));
    m_editor->setObjectName(QStringLiteral("textEditor"));
    // Tab moves focus instead of typing a tab character.
    m_editor->setTabChangesFocus(true);
    auto *hint = new QLabel(tr("Type Ctrl+Enter for new line."), this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_editor);
    resize(420, 200);
    m_editor->installEventFilter(this);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &TextEdit::enforceLimit);
}

std::optional<QString> TextEdit::edit(const QString &text)
{
    setText(text);
    m_editor->selectAll();
    m_editor->setFocus();
    if (Dialogs::execDialog(this) != QDialog::Accepted)
        return std::nullopt;
    return this->text();
}

QString TextEdit::text() const
{
    // The editor keeps Shift+Return breaks as paragraph separators; the item knows only "\n".
    return m_editor->toPlainText();
}

void TextEdit::setText(const QString &text)
{
    QString limited = text;
    limitLength(limited);
    m_editor->setPlainText(limited);
}

bool TextEdit::limitLength(QString &text)
{
    if (text.size() <= maximumLength)
        return false;
    qsizetype cut = maximumLength;
    // Keeps a surrogate pair whole. When the unit at index 1999 is a high surrogate, the text is
    // cut to 1999 units, so the pair is dropped as a whole.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    text.truncate(cut);
    return true;
}

void TextEdit::enforceLimit()
{
    // setPlainText() below emits textChanged again; the flag stops that call from re-entering this
    // function.
    if (m_limiting)
        return;
    QString current = m_editor->toPlainText();
    if (!limitLength(current))
        return;
    m_limiting = true;
    const int position = m_editor->textCursor().position();
    m_editor->setPlainText(current);
    QTextCursor cursor = m_editor->textCursor();
    // The old cursor position is put back, clamped to the trimmed length; for example, 2005
    // becomes 2000.
    cursor.setPosition(std::min<int>(position, int(current.size())));
    m_editor->setTextCursor(cursor);
    m_limiting = false;
    QApplication::beep();
}

bool TextEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier; masking it out makes keypad Enter count as plain Enter.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key->key() == Qt::Key_F2 || (isReturn && modifiers == Qt::NoModifier)) {
        accept();
        return true;
    }
    // Ctrl+Return is consumed here and becomes a plain "\n". Other modifiers, such as Shift, fall
    // through to the editor's own handling.
    if (isReturn && modifiers == Qt::ControlModifier) {
        m_editor->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
