/*
 * Drives the layer panel through its model, buttons and table view against a real scene. The tests
 * check that rows list layers top first, that edits, inserts, moves and deletes reach the scene
 * and its undo history, and that the panel follows undo, redo and scene changes. Before each test,
 * init builds a fresh scene with three layers and an empty history, attaches a model tester, and
 * only then gives the scene to the widget; cleanup tears these down. Row r shows scene layer count
 * − 1 − r, so with three layers row 0 is layerAt(2) and row 2 is layerAt(0).
 */
#include "tests/support/testitem.h"

#include "app/config.h"
#include "document/layer.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "document/widgets/layermodel.h"
#include "document/widgets/layerwidget.h"
#include "platform/dialogscript.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

class tst_LayerModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rowsShowTopLayerFirst();
    void editingShowsAndRenames();
    void buttonsNeedAScene();
    void newLayerGoesOnTop();
    void insertRowsBelowTheTop();
    void moveButtons_data();
    void moveButtons();
    void removeRowsKeepsASurvivorCurrent_data();
    void removeRowsKeepsASurvivorCurrent();
    void lastLayerCannotBeDeleted();
    void buttonsWithoutRowWarn();
    void panelFollowsUndoAndRedo();
    void panelChangesUndo();
    void rowSelectionSetsCurrentLayer();
    void sceneGoingAwayEmptiesThePanel();

private:
    QStringList rowNames() const;
    QString currentRowName() const;
    void click(const char *button);

    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<LayerWidget> m_widget;
    // Watches the widget's model for broken item-model rules and reports them as QtTest failures.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void tst_LayerModel::init()
{
    Config::instance().setDefaults();
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(500, 500));
    m_scene->createLayer(QString());
    m_scene->createLayer(QString());
    // Clearing the history makes the undo counts checked by the tests start from zero, so the
    // layers made here are not counted.
    m_scene->history()->clear();
    m_widget = std::make_unique<LayerWidget>();
    // The tester exists before setScene, so the model changes caused by attaching the scene are
    // checked too.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_widget->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_widget->setScene(m_scene.get());
}

void tst_LayerModel::cleanup()
{
    // The tester goes first because it watches the widget's model.
    m_tester.reset();
    m_widget.reset();
    m_scene.reset();
}

// Lists the name column from row 0 down, which is top layer first.
QStringList tst_LayerModel::rowNames() const
{
    QStringList names;
    const LayerModel *model = m_widget->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, LayerModel::NameColumn).data().toString());
    return names;
}

QString tst_LayerModel::currentRowName() const
{
    const QModelIndex current = m_widget->view()->currentIndex();
    return m_widget->model()->index(current.row(), LayerModel::NameColumn).data().toString();
}

// Fails the test if the named button is missing or disabled; a failed QVERIFY returns from this
// helper only, so the caller's later checks still run.
void tst_LayerModel::click(const char *button)
{
    auto *pushButton = m_widget->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY(pushButton);
    QVERIFY(pushButton->isEnabled());
    pushButton->click();
}

void tst_LayerModel::rowsShowTopLayerFirst()
{
    // Init made two unnamed layers over the scene's Default one; they show as Layer2 and Layer3,
    // newest on top, and the top one is current.
    QCOMPARE(rowNames(), QStringList({"Layer3", "Layer2", "Default"}));
    QCOMPARE(m_widget->model()->columnCount(), 2);
    // Visibility reads back as the text "true" rather than as a check state.
    QCOMPARE(m_widget->model()->index(0, LayerModel::VisibleColumn).data().toString(),
             QStringLiteral("true"));
    QCOMPARE(currentRowName(), QStringLiteral("Layer3"));
    const LayerModel *model = m_widget->model();
    // Only names are editable in place, yet setData on the visibility column still works, as the
    // next test shows.
    QVERIFY(model->flags(model->index(0, LayerModel::NameColumn)) & Qt::ItemIsEditable);
    QVERIFY(!(model->flags(model->index(0, LayerModel::VisibleColumn)) & Qt::ItemIsEditable));
}

void tst_LayerModel::editingShowsAndRenames()
{
    LayerModel *model = m_widget->model();
    // Row 1 of three is scene index 1, and the string "false" is accepted as well as a bool.
    QVERIFY(model->setData(model->index(1, LayerModel::VisibleColumn), QStringLiteral("false")));
    QVERIFY(!m_scene->layerAt(1)->isVisible());
    QCOMPARE(model->index(1, LayerModel::VisibleColumn).data().toString(), QStringLiteral("false"));
    QVERIFY(model->setData(model->index(1, LayerModel::VisibleColumn), true));
    QVERIFY(m_scene->layerAt(1)->isVisible());

    // Row 2 is the bottom row, so the rename lands on layerAt(0).
    QVERIFY(model->setData(model->index(2, LayerModel::NameColumn), QStringLiteral("Paper")));
    QCOMPARE(m_scene->layerAt(0)->name(), QStringLiteral("Paper"));
}

void tst_LayerModel::buttonsNeedAScene()
{
    LayerWidget empty;
    // A widget without a scene has all six buttons disabled, while the scene-backed one has them
    // enabled.
    for (const char *name : {"btnNew", "btnTop", "btnUp", "btnDown", "btnBottom", "btnDelete"}) {
        auto *button = empty.findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(button);
        QVERIFY(!button->isEnabled());
        QVERIFY(m_widget->findChild<QPushButton *>(QLatin1String(name))->isEnabled());
    }
    QCOMPARE(empty.model()->rowCount(), 0);
}

void tst_LayerModel::newLayerGoesOnTop()
{
    QString suggested;
    // The prompt is offered a suggested name and its answer becomes the layer name; an empty
    // optional cancels.
    m_widget->setNamePrompt([&suggested](QWidget *, const QString &offered) {
        suggested = offered;
        return std::optional<QString>(QStringLiteral("Headline"));
    });
    Layer *current = m_scene->currentLayer();
    click("btnNew");
    QCOMPARE(suggested, QStringLiteral("Layer4"));
    QCOMPARE(rowNames(), QStringList({"Headline", "Layer3", "Layer2", "Default"}));
    // The new layer goes on top but does not become the scene's current layer, and it is one undo
    // step.
    QCOMPARE(m_scene->currentLayer(), current);
    QCOMPARE(m_scene->history()->undoCount(), 1);

    // A cancelled prompt adds no layer and no undo entry, since the undo below removes Headline.
    m_widget->setNamePrompt([](QWidget *, const QString &) { return std::optional<QString>(); });
    click("btnNew");
    QCOMPARE(m_widget->model()->rowCount(), 4);

    QVERIFY(m_scene->history()->undo());
    QCOMPARE(rowNames(), QStringList({"Layer3", "Layer2", "Default"}));
    QVERIFY(m_scene->history()->redo());
    QCOMPARE(rowNames(), QStringList({"Headline", "Layer3", "Layer2", "Default"}));
}

void tst_LayerModel::insertRowsBelowTheTop()
{
    // Two layers go in under the top row and get ids 4 and 5; their names repeat existing ones, so
    // only the ids tell them apart.
    QVERIFY(m_widget->model()->insertRows(1, 2));
    QCOMPARE(rowNames(), QStringList({"Layer3", "Layer2", "Layer3", "Layer2", "Default"}));
    QCOMPARE(m_scene->layerAt(3)->id(), 4);
    QCOMPARE(m_scene->layerAt(2)->id(), 5);
    // Every layer's z is its scene index plus 1.5, from 1.5 at the bottom to 5.5 at the top of
    // five.
    for (int index = 0; index < m_scene->layerCount(); ++index)
        QCOMPARE(m_scene->layerAt(index)->z(), index + 1.5);
}

void tst_LayerModel::moveButtons_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("rows");
    // Each row holds the starting row, the button and the expected order; moving the top up or the
    // bottom down leaves the order unchanged.
    QTest::newRow("bottom to top") << 2 << "btnTop" << QStringList({"Default", "Layer3", "Layer2"});
    QTest::newRow("middle up") << 1 << "btnUp" << QStringList({"Layer2", "Layer3", "Default"});
    QTest::newRow("top up") << 0 << "btnUp" << QStringList({"Layer3", "Layer2", "Default"});
    QTest::newRow("top down") << 0 << "btnDown" << QStringList({"Layer2", "Layer3", "Default"});
    QTest::newRow("top to bottom")
        << 0 << "btnBottom" << QStringList({"Layer2", "Default", "Layer3"});
    QTest::newRow("bottom down") << 2 << "btnDown" << QStringList({"Layer3", "Layer2", "Default"});
}

void tst_LayerModel::moveButtons()
{
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(QStringList, rows);
    QTableView *view = m_widget->view();
    // Selecting a row makes its layer the scene's current one, as the next check confirms.
    view->setCurrentIndex(m_widget->model()->index(row, LayerModel::NameColumn));
    const QString moved = currentRowName();
    QCOMPARE(m_scene->currentLayer()->name(), moved);

    click(qPrintable(button));
    QCOMPARE(rowNames(), rows);
    // The moved layer stays selected and current at its new row.
    QCOMPARE(currentRowName(), moved);
    QCOMPARE(m_scene->currentLayer()->name(), moved);
    for (int index = 0; index < m_scene->layerCount(); ++index)
        QCOMPARE(m_scene->layerAt(index)->z(), index + 1.5);
}

void tst_LayerModel::removeRowsKeepsASurvivorCurrent_data()
{
    // In each row the new current layer is the one now at the first removed row, or the last row
    // when the removal reached the bottom; e.g. removing rows 2 and 3 of four leaves Layer4,
    // Layer3, with row 1, Layer3, current.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("current");
    // Four layers: Layer4, Layer3, Layer2, Default.
    QTest::newRow("one at the top")
        << 0 << 1 << QStringList({"Layer3", "Layer2", "Default"}) << "Layer3";
    QTest::newRow("two at the top") << 0 << 2 << QStringList({"Layer2", "Default"}) << "Layer2";
    QTest::newRow("two in the middle") << 1 << 2 << QStringList({"Layer4", "Default"}) << "Default";
    QTest::newRow("two at the bottom") << 2 << 2 << QStringList({"Layer4", "Layer3"}) << "Layer3";
}

void tst_LayerModel::removeRowsKeepsASurvivorCurrent()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QStringList, rows);
    QFETCH(QString, current);
    m_scene->createLayer(QString());
    // The bottom layer, Default, starts as current.
    m_scene->setCurrentLayer(m_scene->layerAt(0));
    QVERIFY(m_widget->model()->removeRows(row, count));
    QCOMPARE(rowNames(), rows);
    QCOMPARE(m_scene->currentLayer()->name(), current);
    QCOMPARE(currentRowName(), current);
    // One more undo entry than rows removed, e.g. 3 after removing two.
    QCOMPARE(m_scene->history()->undoCount(), 1 + count);
}

void tst_LayerModel::lastLayerCannotBeDeleted()
{
    DialogScript script;
    // Removing all three rows is refused whole and already shows the warning once, which is why
    // the count is 1 after the two deletes that succeed.
    QVERIFY(!m_widget->model()->removeRows(0, 3));
    QCOMPARE(m_widget->model()->rowCount(), 3);
    click("btnDelete");
    click("btnDelete");
    QCOMPARE(rowNames(), QStringList({"Default"}));
    QVERIFY(script.requests().size() == 1);
    // Deleting the only layer leaves it in place and warns again.
    click("btnDelete");
    QCOMPARE(rowNames(), QStringList({"Default"}));
    QCOMPARE(script.requests().size(), 2);
    for (const DialogScript::Request &request : script.requests()) {
        QCOMPARE(request.title, QStringLiteral("Layer"));
        QCOMPARE(request.text,
                 QStringLiteral("Cannot delete layer; must have at least one layer."));
    }
}

void tst_LayerModel::buttonsWithoutRowWarn()
{
    DialogScript script;
    // With no current row, each of these five buttons warns once and changes nothing.
    m_widget->view()->setCurrentIndex(QModelIndex());
    for (const char *name : {"btnTop", "btnUp", "btnDown", "btnBottom", "btnDelete"})
        click(name);
    QCOMPARE(script.requests().size(), 5);
    for (const DialogScript::Request &request : script.requests()) {
        QCOMPARE(request.title, QStringLiteral("Layer"));
        QCOMPARE(request.text, QStringLiteral("No layer selected."));
    }
    QCOMPARE(m_widget->model()->rowCount(), 3);
}

void tst_LayerModel::panelFollowsUndoAndRedo()
{
    // TestItem counts live instances, so the final check shows the item was neither destroyed nor
    // duplicated while removed and restored.
    const int aliveBefore = TestItem::alive();
    auto *item = new TestItem;
    item->setPosition(QPointF(100, 100));
    // Row 1 is Layer2, so the item is added to that layer once it is current.
    m_widget->view()->setCurrentIndex(m_widget->model()->index(1, LayerModel::NameColumn));
    QVERIFY(m_scene->addCanvasItemToCurrentLayer(item));
    click("btnDelete");
    QCOMPARE(rowNames(), QStringList({"Layer3", "Default"}));
    // Deleting the layer takes its item out of the scene.
    QVERIFY(!item->scene());

    QVERIFY(m_scene->history()->undo());
    QCOMPARE(rowNames(), QStringList({"Layer3", "Layer2", "Default"}));
    // Undo restores the layer, its item and its selection.
    QCOMPARE(currentRowName(), QStringLiteral("Layer2"));
    QCOMPARE(item->scene(), m_scene.get());
    QVERIFY(m_scene->history()->redo());
    QCOMPARE(rowNames(), QStringList({"Layer3", "Default"}));
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(item->scene(), m_scene.get());
    QCOMPARE(TestItem::alive(), aliveBefore + 1);
}

void tst_LayerModel::panelChangesUndo()
{
    LayerModel *model = m_widget->model();
    QVERIFY(model->setData(model->index(1, LayerModel::VisibleColumn), QStringLiteral("false")));
    QVERIFY(model->setData(model->index(1, LayerModel::NameColumn), QStringLiteral("Photos")));
    // Renaming to the same name again adds no undo step: three changes are recorded, not four.
    QVERIFY(model->setData(model->index(1, LayerModel::NameColumn), QStringLiteral("Photos")));
    m_widget->view()->setCurrentIndex(model->index(1, LayerModel::NameColumn));
    // Moving Photos down puts it below Default, at scene index 0.
    click("btnDown");
    QCOMPARE(rowNames(), QStringList({"Layer3", "Default", "Photos"}));
    QCOMPARE(m_scene->history()->undoCount(), 3);

    QVERIFY(m_scene->history()->undo());
    QCOMPARE(rowNames(), QStringList({"Layer3", "Photos", "Default"}));
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(rowNames(), QStringList({"Layer3", "Layer2", "Default"}));
    QVERIFY(m_scene->history()->undo());
    QCOMPARE(model->index(1, LayerModel::VisibleColumn).data().toString(), QStringLiteral("true"));
    QVERIFY(m_scene->layerAt(1)->isVisible());

    // Redo until the history runs out; afterwards everything matches the state after the three
    // changes.
    while (m_scene->history()->redo()) {
    }
    QCOMPARE(rowNames(), QStringList({"Layer3", "Default", "Photos"}));
    QVERIFY(!m_scene->layerAt(0)->isVisible());
    for (int index = 0; index < m_scene->layerCount(); ++index)
        QCOMPARE(m_scene->layerAt(index)->z(), index + 1.5);
}

void tst_LayerModel::rowSelectionSetsCurrentLayer()
{
    QList<Layer *> announced;
    // Collects each layer the widget announces as current.
    connect(m_widget.get(), &LayerWidget::currentLayerChanged, this,
            [&announced](Layer *layer) { announced.append(layer); });
    m_widget->view()->setCurrentIndex(m_widget->model()->index(2, LayerModel::NameColumn));
    QCOMPARE(m_scene->currentLayer(), m_scene->layerAt(0));
    // One selection gives exactly one announcement.
    QCOMPARE(announced, QList<Layer *>({m_scene->layerAt(0)}));

    // Another scene keeps its own current layer, and the panel shows it.
    Scene other;
    other.createLayer(QStringLiteral("Other"));
    other.setCurrentLayer(other.layerAt(0));
    // Switching scenes shows each scene's own current layer and changes neither; the other scene's
    // current layer is its Default one at index 0.
    m_widget->setScene(&other);
    QCOMPARE(currentRowName(), QStringLiteral("Default"));
    QCOMPARE(other.currentLayer(), other.layerAt(0));
    m_widget->setScene(m_scene.get());
    QCOMPARE(currentRowName(), QStringLiteral("Default"));
    QCOMPARE(m_scene->currentLayer(), m_scene->layerAt(0));
    // A change made directly on the scene moves the panel's current row.
    m_scene->setCurrentLayer(m_scene->layerAt(1));
    QCOMPARE(currentRowName(), QStringLiteral("Layer2"));
}

void tst_LayerModel::sceneGoingAwayEmptiesThePanel()
{
    // Destroying the scene while the widget still shows it leaves an empty model and a disabled
    // New button.
    m_scene.reset();
    QCOMPARE(m_widget->model()->rowCount(), 0);
    QVERIFY(!m_widget->findChild<QPushButton *>(QStringLiteral("btnNew"))->isEnabled());
}

QTEST_MAIN(tst_LayerModel)
#include "tst_layermodel.moc"
