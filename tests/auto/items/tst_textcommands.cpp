/*
 * Tests the commands that change the text items selected in a scene. The fixture selects three
 * 24-point items and locks the last, so every command must change the first two and leave the
 * locked one alone. Bold, italic, underline, family and alignment change the items without adding
 * an undo step. Point size and vertical layout each add one step, which undo and redo reverse for
 * both changed items. Each command reports whether it changed anything, so repeating one returns
 * false.
 */
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/textcommands.h"
#include "items/textitem.h"
#include "items/textstate.h"

#include <QTest>

#include <functional>

// A scene with three selected text items at 24 pt, the last of them locked.
class TextSelection
{
public:
    // Items are placed 60 units apart and all selected, and only the last is locked, so a command
    // must skip one selected item.
    TextSelection()
    {
        scene.setPosterSize(QSizeF(500, 500));
        for (int i = 0; i < 3; ++i) {
            auto *item = new TextItem(scene.currentLayer());
            QFont font(QStringLiteral("Arial"));
            font.setPointSizeF(24);
            item->setFont(font);
            item->setText(QStringLiteral("Text %1").arg(i));
            scene.addCanvasItemToCurrentLayer(item);
            item->setPosition(QPointF(10, 10 + 60 * i));
            item->setSelected(true);
            items.append(item);
        }
        items.last()->setLocked(true);
    }

    // Fonts in item order, for comparing before and after a command.
    QList<QFont> fonts() const
    {
        QList<QFont> result;
        for (const TextItem *item : items)
            result.append(item->font());
        return result;
    }

    QList<bool> verticals() const
    {
        QList<bool> result;
        for (const TextItem *item : items)
            result.append(item->isVertical());
        return result;
    }

    Scene scene;
    QList<TextItem *> items;
};

using Command = std::function<bool(Scene *)>;
using FontCheck = std::function<bool(const QFont &)>;
// Lets std::function objects travel through QTest data columns, so one test body runs every
// unrecorded font command.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(FontCheck)

class TestTextCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unrecordedFontChanges_data();
    void unrecordedFontChanges();
    void boldOffNormalisesWeight();
    void sizeIsOneUndoStep();
    void alignmentIsNotRecorded();
    void verticalIsOneUndoStep();
};

void TestTextCommands::unrecordedFontChanges_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<FontCheck>("changed");

    QTest::newRow("bold") << Command([](Scene *s) { return TextCommands::setBold(s, true); })
                          << FontCheck([](const QFont &f) { return f.weight() == QFont::Bold; });
    QTest::newRow("italic") << Command([](Scene *s) { return TextCommands::setItalic(s, true); })
                            << FontCheck([](const QFont &f) { return f.italic(); });
    QTest::newRow("underline") << Command([](Scene *s) {
        return TextCommands::setUnderline(s, true);
    }) << FontCheck([](const QFont &f) { return f.underline(); });
    QTest::newRow("family") << Command([](Scene *s) {
        return TextCommands::setFamily(s, QStringLiteral("Courier"));
    }) << FontCheck([](const QFont &f) { return f.family() == QStringLiteral("Courier"); });
}

void TestTextCommands::unrecordedFontChanges()
{
    QFETCH(Command, command);
    QFETCH(FontCheck, changed);

    TextSelection selection;
    const QList<QFont> before = selection.fonts();
    // Taken before the command, to show that the drawn outline is rebuilt and not only the font.
    const QPainterPath outline = selection.items.first()->currentPath();
    QVERIFY(command(&selection.scene));
    const QList<QFont> after = selection.fonts();
    // Both unlocked items change while the locked third keeps its font exactly.
    QVERIFY(changed(after.at(0)) && changed(after.at(1)));
    QCOMPARE(after.at(2), before.at(2));
    QVERIFY(selection.items.first()->currentPath() != outline);
    // These font changes add nothing to the undo history.
    QCOMPARE(selection.scene.history()->undoCount(), 0);
    // Giving the same command again changes nothing.
    QVERIFY(!command(&selection.scene));
}

void TestTextCommands::boldOffNormalisesWeight()
{
    TextSelection selection;
    QFont demiBold = selection.items.first()->font();
    demiBold.setWeight(QFont::DemiBold);
    selection.items.first()->setFont(demiBold);
    // Turning bold off also brings a demi-bold weight back to Normal and reports a change; the
    // second call then finds nothing to do.
    QVERIFY(TextCommands::setBold(&selection.scene, false));
    QCOMPARE(selection.items.first()->font().weight(), QFont::Normal);
    QVERIFY(!TextCommands::setBold(&selection.scene, false));
}

void TestTextCommands::sizeIsOneUndoStep()
{
    TextSelection selection;
    // Width at 24 pt; at 100 pt it must exceed three times this, close to the 100/24 ratio.
    const double width = selection.items.first()->size().width();
    QVERIFY(TextCommands::setPointSize(&selection.scene, 100));
    QCOMPARE(selection.items.at(0)->font().pointSizeF(), 100.0);
    QCOMPARE(selection.items.at(1)->font().pointSizeF(), 100.0);
    QCOMPARE(selection.items.at(2)->font().pointSizeF(), 24.0);
    QVERIFY(selection.items.first()->size().width() > 3 * width);
    // Both changed items share one undo step, and repeating the same size adds none.
    QCOMPARE(selection.scene.history()->undoCount(), 1);
    QVERIFY(!TextCommands::setPointSize(&selection.scene, 100));
    QCOMPARE(selection.scene.history()->undoCount(), 1);

    // Undo restores both items and the first item's exact width.
    selection.scene.history()->undo();
    QCOMPARE(selection.items.at(0)->font().pointSizeF(), 24.0);
    QCOMPARE(selection.items.at(1)->font().pointSizeF(), 24.0);
    QCOMPARE(selection.items.first()->size().width(), width);
    selection.scene.history()->redo();
    QCOMPARE(selection.items.at(1)->font().pointSizeF(), 100.0);
}

void TestTextCommands::alignmentIsNotRecorded()
{
    TextSelection selection;
    QVERIFY(TextCommands::setAlignment(&selection.scene, TextState::RightAligned));
    // Alignment is read back as Qt flags, top plus the horizontal choice; the locked item keeps
    // top alone.
    QCOMPARE(selection.items.at(0)->alignment(), int(Qt::AlignTop | Qt::AlignRight));
    QCOMPARE(selection.items.at(1)->alignment(), int(Qt::AlignTop | Qt::AlignRight));
    QCOMPARE(selection.items.at(2)->alignment(), int(Qt::AlignTop));
    QVERIFY(!TextCommands::setAlignment(&selection.scene, TextState::RightAligned));
    QCOMPARE(selection.scene.history()->undoCount(), 0);
}

void TestTextCommands::verticalIsOneUndoStep()
{
    TextSelection selection;
    const QSizeF horizontal = selection.items.first()->size();
    QVERIFY(TextCommands::setVertical(&selection.scene, true));
    QCOMPARE(selection.verticals(), (QList<bool>{true, true, false}));
    // Stacked characters make the first item taller than it was when horizontal.
    QVERIFY(selection.items.first()->size().height() > horizontal.height());
    QCOMPARE(selection.scene.history()->undoCount(), 1);

    selection.scene.history()->undo();
    QCOMPARE(selection.verticals(), (QList<bool>{false, false, false}));
    // Undo brings back the exact horizontal size, not only the flag.
    QCOMPARE(selection.items.first()->size(), horizontal);
    selection.scene.history()->redo();
    QCOMPARE(selection.verticals(), (QList<bool>{true, true, false}));
}

QTEST_MAIN(TestTextCommands)
#include "tst_textcommands.moc"
