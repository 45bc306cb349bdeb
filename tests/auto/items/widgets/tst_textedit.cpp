/*
 * Tests the TextEdit dialog: its title, keys that insert a line break, accept or reject, and a
 * length cap of 2000 UTF-16 units that drops a surrogate pair whole rather than splitting it.
 */
#include "items/widgets/textedit.h"

#include <QPlainTextEdit>
#include <QTest>

class TestTextEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editorKeys();
    void editorLimit();
};

void TestTextEdit::editorKeys()
{
    TextEdit dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Text"));
    auto *editor = dialog.findChild<QPlainTextEdit *>();
    dialog.setText(QStringLiteral("one"));
    dialog.show();
    editor->moveCursor(QTextCursor::End);
    // Ctrl+Return adds a line break instead of accepting, as the text check below shows.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("two"));
    QCOMPARE(dialog.text(), QStringLiteral("one\ntwo"));
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // The dialog is shown again before each key so the next result is set afresh.
    dialog.show();
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.show();
    QTest::keyClick(editor, Qt::Key_F2);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestTextEdit::editorLimit()
{
    TextEdit dialog;
    auto *editor = dialog.findChild<QPlainTextEdit *>();
    dialog.setText(QString(1999, QLatin1Char('a')));
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(QStringLiteral("bc"));
    // 1999 + 2 units would be 2001, so only "b" of the insert is kept, giving exactly 2000.
    QCOMPARE(dialog.text(), QString(1999, QLatin1Char('a')) + QLatin1Char('b'));

    // A character outside the basic plane is never cut in half.
    QString text = QString(1999, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600");
    // limitLength edits in place and returns true when it shortened. 1999 + 2 units is 2001;
    // cutting one unit would leave a lone high surrogate, so both go and 1999 remain.
    QVERIFY(TextEdit::limitLength(text));
    QCOMPARE(text.size(), 1999);
}

QTEST_MAIN(TestTextEdit)
#include "tst_textedit.moc"
