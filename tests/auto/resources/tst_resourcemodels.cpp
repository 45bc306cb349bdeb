/*
 * Qt Test cases for the resource browser models, run against FixtureRepository databases built
 * inside each case. They cover the category tree and its check states, keyword query building,
 * paged loading and counting in SearchableResourceModel, tag batches, thumbnail decoding, drag
 * data, and behaviour on unusable repository files. The helpers in the anonymous namespace read
 * names out of models and wait for loading. settle polls isLoading, and fetchAll repeats fetchMore
 * as a scrolling view would until canFetchMore turns false. The paging cases rely on pages of five
 * rows, as the counts 5, 10 and 12 show, and on total() arriving apart from the pages.
 */
#include "tests/support/fixturerepository.h"

#include "items/resourcemodelmimedata.h"
#include "resources/categoryitemmodel.h"
#include "resources/checkablecategoryitemmodel.h"
#include "resources/repositoryconnection.h"
#include "resources/searchableresourcemodel.h"
#include "resources/tagitemmodel.h"
#include "resources/thumbnaildecoder.h"

#include <QBuffer>
#include <QFile>
#include <QListView>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <memory>

namespace {

// Collects the column-0 display text of each child row of parent; a default parent lists the top
// level.
QStringList childNames(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names.append(model.index(row, 0, parent).data().toString());
    return names;
}

// Returns the first child of parent whose column-0 text equals name, or else an invalid index,
// which as a parent means the top level.
QModelIndex childNamed(const QAbstractItemModel &model, const QString &name,
                       const QModelIndex &parent = {})
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

// Reads names from the rows' items rather than from display data, which stays empty until
// setTextVisible(true).
QStringList rowNames(const ResourceModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.itemAt(row)->name);
    return names;
}

// Waits until the model has no page in flight.
bool settle(SearchableResourceModel &model)
{
    // Polls isLoading for up to ten seconds; false means a page is still pending at the deadline.
    return QTest::qWaitFor([&model] { return !model.isLoading(); }, 10000);
}

// Fetches page after page the way a scrolling view does.
void fetchAll(SearchableResourceModel &model)
{
    // A failing QVERIFY here returns from this helper only, and the calling test goes on to its
    // next check.
    QVERIFY(settle(model));
    // A query that never ends would keep a scrolling view fetching for ever.
    for (int page = 0; model.canFetchMore({}); ++page) {
        QVERIFY2(page < 100, "the query does not end");
        // Each round asks for one more page and waits for it, as a view does when scrolled to the
        // end.
        model.fetchMore({});
        QVERIFY(settle(model));
    }
}

// Asks for the next batch of tags and waits for it.
void fetchTags(TagItemModel &model)
{
    model.fetchMore({});
    QVERIFY(QTest::qWaitFor([&model] { return !model.isLoading(); }, 10000));
}

Qt::CheckState stateOf(const QModelIndex &index)
{
    // The check state comes back as an int under CheckStateRole and is cast to the enum.
    return Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
}

QStringList categoryNames(const QList<Category> &categories)
{
    QStringList names;
    for (const Category &category : categories)
        names.append(category.name);
    return names;
}

} // namespace

class tst_ResourceModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wellFormedCategories_data();
    void wellFormedCategories();
    void categoryTreeLeavesOutMalformedCategories();
    void checkPropagation();
    void keywordQuery_data();
    void keywordQuery();
    void pagingToTheLastRow();
    void viewFetchesUntilFull();
    void shortPageEndsTheQuery();
    void newQueryDropsStaleResults();
    void repositoryChangeWhileQueryRuns();
    void nextQueryDoesNotWaitForCount_data();
    void nextQueryDoesNotWaitForCount();
    void keywordSearchExcludesCategories();
    void unusableRepositoryLeavesModelsEmpty_data();
    void unusableRepositoryLeavesModelsEmpty();
    void rowsShowCopiesAsPlainText();
    void dragDataOutlivesRows();
    void tagsInBatches();
    void thumbnails_data();
    void thumbnails();
    void iconsFollowRowsAcrossRepositories();
};

void tst_ResourceModels::wellFormedCategories_data()
{
    // Each Category is {id, name, parent id}, and kept lists the surviving ids in output order.
    QTest::addColumn<QList<Category>>("categories");
    QTest::addColumn<QList<int>>("kept");

    // Children come before parents in the input, yet the kept ids come out as 1, 2, 3.
    QTest::newRow("tree") << QList<Category>{{3, "C", 2}, {2, "B", 1}, {1, "A", 0}}
                          << QList<int>{1, 2, 3};
    // B's parent 99 does not exist, so B goes, and C, which hangs under B, goes with it.
    QTest::newRow("orphan") << QList<Category>{{1, "A", 0}, {2, "B", 99}, {3, "C", 2}}
                            << QList<int>{1};
    // E is its own parent and is dropped.
    QTest::newRow("self-parent") << QList<Category>{{1, "A", 0}, {5, "E", 5}} << QList<int>{1};
    // A and B parent each other and C hangs under that loop. Only D is kept, with parent 0 like
    // every top-level entry here.
    QTest::newRow("cycle") << QList<Category>{{1, "A", 2}, {2, "B", 1}, {3, "C", 1}, {4, "D", 0}}
                           << QList<int>{4};
    // Ids 0 and -3 are dropped, and B goes with -3, its parent.
    QTest::newRow("id 0 and below")
        << QList<Category>{{0, "Zero", 0}, {-3, "Minus", 0}, {1, "A", 0}, {2, "B", -3}}
        << QList<int>{1};
}

void tst_ResourceModels::wellFormedCategories()
{
    QFETCH(QList<Category>, categories);
    QFETCH(QList<int>, kept);

    QList<int> ids;
    for (const Category &category : CategoryItemModel::wellFormed(categories))
        ids.append(category.id);
    QCOMPARE(ids, kept);
}

void tst_ResourceModels::categoryTreeLeavesOutMalformedCategories()
{
    FixtureRepository repository;
    // category returns the new id, which later calls use as a parent.
    const int32_t animals = repository.category("Animals");
    repository.category("Birds", animals);
    repository.category("Café", animals);
    repository.category("Orphan", 999);
    const int32_t self = repository.category("Self");
    // Self becomes its own parent, and LoopA becomes the child of LoopB, which is its own child,
    // so both form loops.
    QVERIFY(repository.reparent(self, self));
    const int32_t a = repository.category("LoopA");
    const int32_t b = repository.category("LoopB", a);
    QVERIFY(repository.reparent(a, b));
    repository.category("Signs");

    CategoryItemModel model;
    model.loadCategories(repository.handle());
    // Only the well-formed roots stay; Orphan, Self and both loop members are left out.
    QCOMPARE(childNames(model), (QStringList{"Animals", "Signs"}));
    QCOMPARE(childNames(model, childNamed(model, "Animals")), (QStringList{"Birds", "Café"}));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Category"));

    // Reloading from no repository empties the tree.
    model.loadCategories(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void tst_ResourceModels::checkPropagation()
{
    FixtureRepository repository;
    const int32_t animals = repository.category("Animals");
    repository.category("Birds", animals);
    repository.category("Cats", animals);
    repository.category("Signs");

    CheckableCategoryItemModel model;
    model.loadCategories(repository.handle());
    // Row 0 is a (Select All) entry ahead of the top-level categories.
    QCOMPARE(childNames(model), (QStringList{"(Select All)", "Animals", "Signs"}));
    const QModelIndex selectAll = model.index(0, 0);
    const QModelIndex animalsIndex = childNamed(model, "Animals");
    const QModelIndex birds = childNamed(model, "Birds", animalsIndex);
    const QModelIndex cats = childNamed(model, "Cats", animalsIndex);
    QVERIFY(model.flags(birds) & Qt::ItemIsUserCheckable);
    QVERIFY(model.uncheckedCategories().isEmpty());

    QVERIFY(model.setData(birds, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(stateOf(animalsIndex), Qt::PartiallyChecked);
    QCOMPARE(stateOf(selectAll), Qt::PartiallyChecked);
    // A partially checked parent counts as unchecked, next to its unchecked child.
    QCOMPARE(categoryNames(model.uncheckedCategories()), (QStringList{"Animals", "Birds"}));

    QVERIFY(model.setData(cats, Qt::Unchecked, Qt::CheckStateRole));
    // With both children unchecked, the parent turns fully unchecked.
    QCOMPARE(stateOf(animalsIndex), Qt::Unchecked);

    QVERIFY(model.setData(birds, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(cats, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(stateOf(animalsIndex), Qt::Checked);
    QCOMPARE(stateOf(selectAll), Qt::Checked);

    QVERIFY(model.setData(selectAll, Qt::Unchecked, Qt::CheckStateRole));
    // Unchecking Select All reaches every category, children included.
    QCOMPARE(categoryNames(model.uncheckedCategories()),
             (QStringList{"Animals", "Birds", "Cats", "Signs"}));
    QVERIFY(model.setData(selectAll, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(stateOf(cats), Qt::Checked);
    QVERIFY(model.uncheckedCategories().isEmpty());
}

void tst_ResourceModels::keywordQuery_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("query");

    // Commas and runs of blanks split the words, which are joined by OR, and duplicates stay.
    QTest::newRow("comma and blanks") << "red, arrow  red" << QByteArray("red OR arrow OR red");
    // Non-ASCII letters stay inside their word, and the expected query is UTF-8.
    QTest::newRow("non-ASCII words whole")
        << QString::fromUtf8("café, Ölfass") << QString::fromUtf8("café OR Ölfass").toUtf8();
    // Semicolons split as well, and separators at either end leave no empty words.
    QTest::newRow("leading and trailing") << " ,star; " << QByteArray("star");
    // The hyphen makes no word either, so nothing is left to query.
    QTest::newRow("punctuation only") << " ,;-" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void tst_ResourceModels::keywordQuery()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, query);
    QCOMPARE(SearchableResourceModel::keywordQuery(text), query);
}

void tst_ResourceModels::pagingToTheLastRow()
{
    FixtureRepository repository;
    const int32_t shapes = repository.category("Shapes");
    repository.resources("shape", 12, shapes);

    SearchableResourceModel model;
    model.setRepository(repository.handle());
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.browseCategory(shapes);
    QCOMPARE(model.searchMethod(), int(ResourceQuery::Category));
    QVERIFY(settle(model));
    // The first page holds five rows.
    QCOMPARE(model.rowCount(), 5);
    // The total comes apart from the pages, so the test waits for it.
    QVERIFY(QTest::qWaitFor([&model] { return model.total() == 12; }));
    fetchAll(model);
    QCOMPARE(model.rowCount(), 12);
    QCOMPARE(model.total(), 12);
    QVERIFY(!model.canFetchMore({}));
    // Pages of 5, 5 and 2, each appended once.
    QCOMPARE(inserted.size(), 3);
    // rowsInserted carries parent, first and last, so the third insertion must cover rows 10 to
    // 11.
    QCOMPARE(inserted.at(2).at(1).toInt(), 10);
    QCOMPARE(inserted.at(2).at(2).toInt(), 11);
}

void tst_ResourceModels::viewFetchesUntilFull()
{
    FixtureRepository repository;
    const int32_t shapes = repository.category("Shapes");
    repository.resources("shape", 40, shapes);

    SearchableResourceModel model;
    model.setRepository(repository.handle());
    QListView view;
    // QListView fetches more while its viewport is unfilled and canFetchMore holds, so 2000 pixels
    // of height ask for all eight pages of five.
    view.resize(200, 2000);
    view.setModel(&model);
    view.show();
    model.browseCategory(shapes);
    // A tall view asks for page after page until every row is there.
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 40, 10000);
    QVERIFY(settle(model));
    QVERIFY(!model.canFetchMore({}));
}

void tst_ResourceModels::shortPageEndsTheQuery()
{
    FixtureRepository repository;
    const int32_t shapes = repository.category("Shapes");
    repository.resources("shape", 12, shapes);

    SearchableResourceModel model;
    model.setRepository(repository.handle());
    model.browseCategory(shapes);
    QVERIFY(settle(model));
    QVERIFY(QTest::qWaitFor([&model] { return model.total() == 12; }));
    // Another program removes resources after the count: the pages come up short.
    QVERIFY(repository.runSql("DELETE FROM Resource WHERE Name IN ('shape9', 'shape10', "
                              "'shape11', 'shape3', 'shape4')"));
    // Five of the twelve rows are gone, so a page comes back short and ends the query; total then
    // drops to the 7 rows held.
    fetchAll(model);
    QCOMPARE(model.rowCount(), 7);
    QCOMPARE(model.total(), 7);
    QVERIFY(!model.canFetchMore({}));
}

void tst_ResourceModels::newQueryDropsStaleResults()
{
    FixtureRepository repository;
    const int32_t shapes = repository.category("Shapes");
    const int32_t signs = repository.category("Signs");
    repository.resources("shape", 5, shapes);
    repository.resources("sign", 3, signs);

    SearchableResourceModel model;
    model.setRepository(repository.handle());
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.browseCategory(shapes);
    // Three queries start in quick succession without waiting, and each resets the model once.
    model.search("shape0 shape1");
    model.browseCategory(signs);
    QVERIFY(settle(model));
    // Give any late answer of the abandoned queries time to arrive.
    QTest::qWait(200);
    // Only the last query's rows and count remain, despite the two abandoned queries.
    QCOMPARE(rowNames(model), (QStringList{"sign0", "sign1", "sign2"}));
    QCOMPARE(model.total(), 3);
    QCOMPARE(reset.size(), 3);
}

void tst_ResourceModels::repositoryChangeWhileQueryRuns()
{
    FixtureRepository first;
    const int32_t shapes = first.category("Shapes");
    first.resources("shape", 12, shapes);
    FixtureRepository second;
    const int32_t signs = second.category("Signs");
    second.resources("sign", 2, signs);

    SearchableResourceModel model;
    model.setRepository(first.handle());
    model.browseCategory(shapes);
    // Changing repository while the shapes query runs drops it, leaving no rows, no method, no
    // total and nothing to fetch.
    model.setRepository(second.handle());
    QVERIFY(settle(model));
    QTest::qWait(200);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.searchMethod(), int(ResourceQuery::None));
    QCOMPARE(model.total(), 0);
    QVERIFY(!model.canFetchMore({}));

    // The new repository answers the next query.
    model.browseCategory(signs);
    fetchAll(model);
    QCOMPARE(rowNames(model), (QStringList{"sign0", "sign1"}));
}

void tst_ResourceModels::nextQueryDoesNotWaitForCount_data()
{
    QTest::addColumn<bool>("changeRepository");
    QTest::newRow("new query") << false;
    QTest::newRow("repository change") << true;
}

// A count of a broad query can take long; the pages and the count of the next query are read
// meanwhile.
void tst_ResourceModels::nextQueryDoesNotWaitForCount()
{
    QFETCH(bool, changeRepository);
    FixtureRepository first;
    const int32_t shapes = first.category("Shapes");
    first.resources("shape", 7, shapes);
    FixtureRepository second;
    // The signs go into the first repository or into a second one, depending on the data row.
    FixtureRepository &next = changeRepository ? second : first;
    const int32_t signs = next.category("Signs");
    next.resources("sign", 12, signs);

    SearchableResourceModel model;
    model.setRepository(first.handle());
    model.browseCategory(shapes);
    QVERIFY(settle(model));
    QCOMPARE(model.rowCount(), 5);
    // A long count of the first query stays running until the semaphore is released.
    QSemaphore countRuns;
    // Starts CountThreads - 1 pool tasks, each blocking on countRuns until the guard releases
    // them.
    for (int i = 1; i < SearchableResourceModel::CountThreads; ++i)
        model.countPool()->start([&countRuns] { countRuns.acquire(); });
    // A failed check must not leave the pool blocked, or the model could never stop it.
    const auto unblock
        = qScopeGuard([&countRuns] { countRuns.release(SearchableResourceModel::CountThreads); });

    if (changeRepository)
        model.setRepository(second.handle());
    model.browseCategory(signs);
    QVERIFY(settle(model));
    // The first page of the sign query comes back even while those tasks hold the pool.
    QCOMPARE(rowNames(model), (QStringList{"sign0", "sign1", "sign2", "sign3", "sign4"}));
    QVERIFY(QTest::qWaitFor([&model] { return model.total() == 12; }, 10000));
    model.fetchMore({});
    QVERIFY(settle(model));
    // One fetch adds the second page of five, and fetchAll then adds the last two.
    QCOMPARE(model.rowCount(), 10);
    fetchAll(model);
    QCOMPARE(model.rowCount(), 12);
}

void tst_ResourceModels::keywordSearchExcludesCategories()
{
    FixtureRepository repository;
    const int32_t animals = repository.category("Animals");
    const int32_t signs = repository.category("Signs");
    repository.resource("Red arrow", {signs});
    repository.resource("Red fox", {animals});
    repository.resource("Red crab", {animals, signs});

    CheckableCategoryItemModel categories;
    categories.loadCategories(repository.handle());
    // Only Signs, which has no children, ends up unchecked.
    QVERIFY(categories.setData(childNamed(categories, "Signs"), Qt::Unchecked, Qt::CheckStateRole));

    SearchableResourceModel model;
    model.setRepository(repository.handle());
    model.search("red", categories.uncheckedCategories());
    fetchAll(model);
    // Red crab, filed under both Animals and Signs, is still found; only Red arrow, whose one
    // category is excluded, goes.
    QStringList names = rowNames(model);
    // Row order is not part of the check.
    names.sort();
    QCOMPARE(names, (QStringList{"Red crab", "Red fox"}));

    // An empty text drops the rows and runs nothing.
    model.search(" , ");
    QVERIFY(settle(model));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.canFetchMore({}));
}

void tst_ResourceModels::unusableRepositoryLeavesModelsEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("sql");

    // In the content column, empty means no file, "repository" means a copy of good, and anything
    // else is written as raw bytes; sql then runs on that path.
    QTest::newRow("missing file") << QByteArray() << QByteArray();
    QTest::newRow("not a database") << QByteArray("hello, world") << QByteArray();
    // SQLITE_OPEN_CREATE below makes a fresh database holding only an unrelated table.
    QTest::newRow("foreign database") << QByteArray() << QByteArray("CREATE TABLE Other(x)");
    // A real repository copy with its Tag table dropped.
    QTest::newRow("table missing") << QByteArray("repository") << QByteArray("DROP TABLE Tag");
}

void tst_ResourceModels::unusableRepositoryLeavesModelsEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, sql);

    FixtureRepository good;
    const int32_t shapes = good.category("Shapes");
    good.resources("shape", 3, shapes);
    good.tag("round");

    // A non-ASCII folder name reaches the library intact.
    const QString path = good.folder() + QString::fromUtf8("/Ärchiv-ß.db");
    if (content == "repository") {
        QVERIFY(QFile::copy(good.path(), path));
    } else if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    if (!sql.isEmpty()) {
        sqlite3 *connection = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &connection,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(connection, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(connection);
    }
    // Every data row must be refused, so openVerified returns null.
    pdrRepository *opened = RepositoryConnection::openVerified(path);
    QVERIFY(!opened);

    // The models of a browser whose repository failed get no handle and stay empty.
    CategoryItemModel categories;
    // Loading from good first shows that the failed handle clears rows that were already there.
    categories.loadCategories(good.handle());
    categories.loadCategories(opened);
    QCOMPARE(categories.rowCount(), 0);
    TagItemModel tags;
    tags.setRepository(good.handle());
    tags.setRepository(opened);
    QCOMPARE(tags.total(), 0);
    QVERIFY(!tags.canFetchMore({}));
    SearchableResourceModel resources;
    resources.setRepository(good.handle());
    resources.browseCategory(shapes);
    // The null repository is set mid-query and a new browse follows; neither may bring rows.
    resources.setRepository(opened);
    resources.browseCategory(shapes);
    QVERIFY(settle(resources));
    // Gives any late page from the good repository time to arrive and be dropped.
    QTest::qWait(100);
    QCOMPARE(resources.rowCount(), 0);
    QVERIFY(!resources.canFetchMore({}));

    // The same file name in ASCII-free form opens once it holds a repository.
    QFile::remove(path);
    QVERIFY(QFile::copy(good.path(), path));
    // The handle from openVerified is closed with pdrClose.
    pdrRepository *reopened = RepositoryConnection::openVerified(path);
    QVERIFY(reopened);
    pdrClose(reopened);
}

void tst_ResourceModels::rowsShowCopiesAsPlainText()
{
    FixtureRepository repository;
    const int32_t signs = repository.category("Straßen");
    const int32_t warning = repository.tag("warnung");
    const int32_t round = repository.tag("rund");
    FixtureRepository::Resource entry;
    // Markup in the name must come back as literal text.
    entry.name = "<b>Straße</b> <img src=/etc/passwd>";
    // Fifty characters past the limit, so the cut shows.
    entry.description = QByteArray(ResourceModel::MaximumTextLength + 50, 'x');
    entry.categoryIds = {signs};
    entry.tagIds = {warning, round};
    entry.width = 10;
    entry.height = 20.5f;
    repository.resource(entry);

    SearchableResourceModel model;
    model.setRepository(repository.handle());
    model.browseCategory(signs);
    fetchAll(model);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 5);
    const QString name = QString::fromUtf8(entry.name);
    // Display text stays off until setTextVisible(true); meanwhile the tooltip escapes the name's
    // HTML and UserRole carries the resource id.
    QVERIFY(!model.index(0, 0).data().isValid());
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), name.toHtmlEscaped());
    QCOMPARE(model.index(0, 0).data(Qt::UserRole).toInt(), model.itemAt(0)->id);
    QVERIFY(!model.index(0, 3).data(Qt::DecorationRole).value<QIcon>().isNull());

    model.setTextVisible(true);
    QCOMPARE(model.index(0, 0).data().toString(), name);
    // The description is cut to MaximumTextLength + 1 characters.
    QCOMPARE(model.index(0, 1).data().toString().size(), ResourceModel::MaximumTextLength + 1);
    // Width and height are joined by " x ", with 20.5 kept as written.
    QCOMPARE(model.index(0, 2).data().toString(), QString("10 x 20.5"));
    QCOMPARE(model.index(0, 3).data().toStringList(), QStringList{QString::fromUtf8("Straßen")});
    // Tags are joined by a comma and a blank, in the order they were given.
    QCOMPARE(model.index(0, 4).data().toString(), QString("warnung, rund"));
    const Qt::ItemFlags flags = model.flags(model.index(0, 0));
    // Rows can be dragged but not edited.
    QCOMPARE(flags, Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
}

void tst_ResourceModels::dragDataOutlivesRows()
{
    FixtureRepository repository;
    const int32_t shapes = repository.category("Shapes");
    FixtureRepository::Resource entry;
    entry.name = "Star";
    entry.categoryIds = {shapes};
    repository.resource(entry);

    SearchableResourceModel model;
    model.setRepository(repository.handle());
    QVERIFY(model.mimeTypes().contains("application/tz-resourceitemlist"));
    model.browseCategory(shapes);
    fetchAll(model);
    std::unique_ptr<QMimeData> data(
        model.mimeData({model.index(0, 0), model.index(0, 1), model.index(0, 2)}));
    auto *resources = qobject_cast<ResourceModelMimeData *>(data.get());
    QVERIFY(resources);
    QVERIFY(resources->hasFormat("application/tz-resourceitemlist"));
    // No plain-text form is offered beside the private type.
    QVERIFY(!resources->hasFormat("text/plain"));

    // A new query drops the rows during the drag; the data still holds its copies.
    model.search("nothing");
    fetchAll(model);
    QCOMPARE(resources->resources().size(), 1);
    QCOMPARE(resources->resources().at(0).name, QString("Star"));
    QCOMPARE(resources->resources().at(0).svgData, entry.svg);
}

void tst_ResourceModels::tagsInBatches()
{
    FixtureRepository repository;
    for (const char *text : {"delta", "Alpha", "echo", "Charlie", "bravo", "golf", "foxtrot"})
        repository.tag(text);

    TagItemModel model;
    model.setRepository(repository.handle());
    // The tag total is known at once after setRepository, while rows wait for fetchMore.
    QCOMPARE(model.total(), 7);
    QCOMPARE(model.rowCount(), 0);
    fetchTags(model);
    // Each batch holds five tags.
    QCOMPARE(model.rowCount(), 5);
    QVERIFY(model.canFetchMore({}));
    fetchTags(model);
    // Tags come sorted without regard to case.
    QCOMPARE(childNames(model),
             (QStringList{"Alpha", "bravo", "Charlie", "delta", "echo", "foxtrot", "golf"}));
    QVERIFY(!model.canFetchMore({}));
    // UserRole holds the tag's id, which is positive for a stored tag.
    QVERIFY(model.index(6, 0).data(Qt::UserRole).toInt() > 0);

    // Tags removed after the count: the short batch ends the list.
    model.setRepository(repository.handle());
    QVERIFY(repository.runSql("DELETE FROM Tag WHERE Text IN ('golf', 'echo')"));
    fetchTags(model);
    fetchTags(model);
    // Five tags are left: the first batch brings all five, and the second comes back empty and
    // ends the list.
    QCOMPARE(model.rowCount(), 5);
    QVERIFY(!model.canFetchMore({}));
}

void tst_ResourceModels::thumbnails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");

    // A 64 by 64 image keeps its size.
    QTest::newRow("icon-size PNG") << FixtureRepository::smallPng() << QSize(64, 64);
    // 256 by 128 is scaled to 64 wide, keeping its 2:1 shape.
    QTest::newRow("larger PNG scaled") << FixtureRepository::smallPng(256, 128) << QSize(64, 32);
    // 1000 by 2 scaled to 64 wide leaves 0.128 pixels of height, which ends up as 1.
    QTest::newRow("thin PNG") << FixtureRepository::smallPng(1000, 2) << QSize(64, 1);
    QTest::newRow("huge declared size") << FixtureRepository::pngDeclaring(60000, 60000) << QSize();
    // A declared width of 1025 is refused even with a height of 10.
    QTest::newRow("just over the side") << FixtureRepository::pngDeclaring(1025, 10) << QSize();
    // Both the SVG and the XPM bytes decode to no image.
    QTest::newRow("SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='9' "
                                       "height='9'/>")
                         << QSize();
    QTest::newRow("XPM") << QByteArray("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c "
                                       "#000000\", \"a\"};\n")
                         << QSize();
    // A PNG signature followed by junk is refused.
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n garbage") << QSize();
    QTest::newRow("over a mebibyte")
        << FixtureRepository::smallPng() + QByteArray(ThumbnailDecoder::MaximumBytes, '\0')
        << QSize();
}

void tst_ResourceModels::thumbnails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);

    const QImage image = ThumbnailDecoder::decode(bytes);
    // A refused decode is compared as an invalid size.
    QCOMPARE(image.isNull() ? QSize() : image.size(), size);

    // Through a repository a refused thumbnail shows a placeholder, not an empty icon.
    FixtureRepository repository;
    const int32_t shapes = repository.category("Shapes");
    FixtureRepository::Resource entry;
    entry.name = "Star";
    entry.categoryIds = {shapes};
    entry.thumbnail = bytes;
    repository.resource(entry);
    SearchableResourceModel model;
    model.setRepository(repository.handle());
    model.browseCategory(shapes);
    fetchAll(model);
    const QIcon icon = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!icon.isNull());
    // An accepted thumbnail yields an icon of exactly the decoded size.
    if (size.isValid())
        QCOMPARE(icon.availableSizes(), QList<QSize>{size});
}

// Icons are made when shown and kept for a while by resource id; ids repeat from one
// repository to the next, so a new repository never shows the icons of the old one.
void tst_ResourceModels::iconsFollowRowsAcrossRepositories()
{
    FixtureRepository red;
    FixtureRepository blue;
    // The blue repository's thumbnail is a 64 by 64 blue PNG made here, while red's comes from
    // smallPng.
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray bluePng;
    QBuffer buffer(&bluePng);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    for (FixtureRepository *repository : {&red, &blue}) {
        FixtureRepository::Resource entry;
        entry.name = "Star";
        entry.categoryIds = {repository->category("Shapes")};
        entry.thumbnail = repository == &red ? FixtureRepository::smallPng() : bluePng;
        repository->resource(entry);
    }
    const auto centreOfIcon = [](SearchableResourceModel &model) {
        const QIcon icon = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        // Samples the pixel at the centre of the icon drawn at 64 by 64.
        return icon.pixmap(64, 64).toImage().pixelColor(32, 32);
    };

    SearchableResourceModel model;
    model.setRepository(red.handle());
    model.search("star");
    fetchAll(model);
    QCOMPARE(centreOfIcon(model), QColor(Qt::red));
    // The cached icon is handed out again.
    QCOMPARE(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
             model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey());
    model.setRepository(blue.handle());
    model.search("star");
    fetchAll(model);
    // The blue repository's Star also has id 1, so an icon looked up by id alone would still be
    // red.
    QCOMPARE(model.itemAt(0)->id, 1);
    QCOMPARE(centreOfIcon(model), QColor(Qt::blue));
}

QTEST_MAIN(tst_ResourceModels)
#include "tst_resourcemodels.moc"
