#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QPlainTextEdit;

// The "Enter Text" dialog that edits the text of a text item. Return, Enter and F2 accept,
// Escape rejects, Ctrl+Return starts a new line; the text is held to maximumLength characters.
class TextEdit : public QDialog
{
    Q_OBJECT

public:
    static constexpr int maximumLength = 2000;

    explicit TextEdit(QWidget *parent = nullptr);

    // Shows the text fully selected and answers the edited text, or nothing when cancelled.
    std::optional<QString> edit(const QString &text);

    QString text() const;
    void setText(const QString &text);

    // Cuts a text to maximumLength characters without splitting a surrogate pair. Answers
    // whether anything was cut.
    static bool limitLength(QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enforceLimit();

    QPlainTextEdit *m_editor;
    bool m_limiting = false;
};
