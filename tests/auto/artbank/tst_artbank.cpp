/*
 * Exercises the pdr C API end to end against real SQLite repository files in temporary folders.
 * Repository builds each file with the same RepositorySchema the tool uses and opens a library
 * handle on it, while runSql and countRows open separate connections to plant rows the API would
 * refuse and to count what actually reached the file. NewResource assembles a pdrResource whose
 * pointers all aim into its own members, so it must outlive the call it is passed to. Search cases
 * only read, so one SearchFixture per full-text kind is built on first use, kept in
 * m_searchFixtures and released in cleanupTestCase.
 */
#include <artbank.h>

#include "repositoryschema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

namespace {

using FullText = RepositorySchema::FullText;

// Runs SQL on a connection of the test's own, beside the library's.
bool runSql(const QString &path, const char *sql)
{
    // The file is opened read-write without a create flag, so the path must already hold a
    // database.
    sqlite3 *connection = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &connection, SQLITE_OPEN_READWRITE,
                    nullptr);
    // sqlite3_exec runs every semicolon-separated statement in turn and stops at the first
    // failure, so true means the whole script ran.
    const bool ran = sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(connection);
    return ran;
}

// Runs a single-value query such as SELECT COUNT(*) on a read-only connection and returns its
// first column.
int64_t countRows(const QString &path, const char *sql)
{
    sqlite3 *connection = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &connection, SQLITE_OPEN_READONLY,
                    nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    // Any step result other than a row, including an error or an empty result, yields -1, which
    // never equals a real count.
    const int64_t count
        = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return count;
}

// The names are sorted so that tests compare sets of results without depending on the order the
// library returned them in.
QStringList namesOf(pdrResource **resources, int32_t count)
{
    QStringList names;
    for (int32_t i = 0; i < count; ++i)
        names.append(QString::fromUtf8(resources[i]->name));
    names.sort();
    return names;
}

// A record to hand to the writing functions; the pointers stay valid while it lives.
struct NewResource
{
    QByteArray name;
    // The payload defaults to a short SVG text; resourceRoundTrip reads it back and compares it
    // byte for byte.
    QByteArray data = "<svg/>";
    // Type 1 is the default; the constructor overwrites the id with its typeId argument.
    pdrResourceType type{1, nullptr};
    QList<pdrCategory> categories;
    QList<pdrTag> tags;
    // The record takes arrays of pointers, so these lists hold addresses of the elements in
    // categories and tags; those two lists must not grow after construction, or a reallocation
    // would leave the pointers dangling.
    QList<pdrCategory *> categoryPointers;
    QList<pdrTag *> tagPointers;
    // Value-initialised, so every field the constructor does not set (id, description, thumbnail
    // and their sizes) starts as null or zero.
    pdrResource record{};

    NewResource(const QByteArray &resourceName, int typeId, const QList<int32_t> &categoryIds,
                const QList<int32_t> &tagIds)
        : name(resourceName)
    {
        type.id = typeId;
        for (int32_t id : categoryIds)
            categories.append(pdrCategory{id, nullptr, 0});
        for (int32_t id : tagIds)
            tags.append(pdrTag{id, nullptr});
        // Addresses are taken only after every element has been appended, so no later append can
        // move the elements they point to.
        for (pdrCategory &category : categories)
            categoryPointers.append(&category);
        for (pdrTag &tag : tags)
            tagPointers.append(&tag);
        // The record points into this object's own members, so a copy of NewResource would still
        // aim at the original's buffers; tests use each one in place.
        record.categories = categoryPointers.data();
        record.categoryCount = int32_t(categoryPointers.size());
        record.tags = tagPointers.data();
        record.tagCount = int32_t(tagPointers.size());
        record.type = &type;
        record.name = name.data();
        record.data = reinterpret_cast<unsigned char *>(data.data());
        record.dataSize = int32_t(data.size());
        // Width 10 and height 20 are the values resourceRoundTrip expects to read back.
        record.width = 10;
        record.height = 20;
        // All 16 guid bytes are 0xab; resourceRoundTrip changes the last one to show the whole
        // guid is stored.
        std::memset(record.guid, 0xab, sizeof record.guid);
    }
};

// A repository in a temporary folder, made by the schema the tool uses.
class Repository
{
public:
    // Any failure to create or open the file stops the whole test run through qFatal rather than
    // letting later checks run on a bad handle.
    explicit Repository(FullText fullText = FullText::Fts5)
    {
        // The file lies inside dir, so it is removed when the Repository is destroyed.
        path = dir.filePath(QStringLiteral("repository.db"));
        QString error;
        if (!RepositorySchema::create(path, fullText, &error))
            qFatal("cannot make a repository: %s", qPrintable(error));
        const QByteArray fileName = QFile::encodeName(path);
        if (!pdrOpen(&handle, fileName.constData()))
            qFatal("cannot open the repository");
    }
    // The destructor body runs before members are destroyed, so the handle is closed before the
    // temporary folder disappears; tests that close the handle early set it to nullptr, which
    // pdrClose accepts.
    ~Repository() { pdrClose(handle); }

    // Returns the id that pdrCreateCategory writes back into the record, or -1 on failure; the
    // local buffer keeps the name alive for the call.
    int32_t category(const char *name, int32_t parentId = 0)
    {
        QByteArray text(name);
        pdrCategory record{0, text.data(), parentId};
        // parentId defaults to 0, which creation accepts; the categories test shows that -1 is
        // refused.
        return pdrCreateCategory(handle, &record) ? record.id : -1;
    }
    int32_t tag(const char *text)
    {
        QByteArray bytes(text);
        pdrTag record{0, bytes.data()};
        return pdrCreateTag(handle, &record) ? record.id : -1;
    }
    // The NewResource is a local of this method, so all its buffers stay valid until
    // pdrCreateResource returns; the written-back id is the result.
    int32_t resource(const char *name, int typeId, const QList<int32_t> &categoryIds,
                     const QList<int32_t> &tagIds = {})
    {
        NewResource resource(name, typeId, categoryIds, tagIds);
        return pdrCreateResource(handle, &resource.record) ? resource.record.id : -1;
    }
    // Counts through a connection of its own, so it only sees what the library has committed to
    // the file.
    int64_t rows(const char *sql) const { return countRows(path, sql); }

    // Declared before path and handle, so the folder exists when the constructor body computes the
    // path.
    QTemporaryDir dir;
    QString path;
    pdrRepository *handle = nullptr;
};

// Three categories, three tags and four resources, one of them in no category.
struct SearchFixture
{
    // Category c is never given to a resource, so excluding it must change no result.
    explicit SearchFixture(FullText fullText)
        : repository(fullText)
    {
        a = repository.category("A");
        b = repository.category("B");
        c = repository.category("C");
        const int32_t pointer = repository.tag("pointer");
        const int32_t round = repository.tag("round");
        const int32_t box = repository.tag("box");
        // Types 1, 2 and 3 match type flags 1, 2 and 4 in the search cases, e.g. flags 4 keeps
        // only the Green square.
        repository.resource("Red arrow", 1, {a}, {pointer});
        repository.resource("Blue circle", 2, {a, b}, {round});
        repository.resource("Green square", 3, {b}, {pointer, box});
        // The Yellow star is in no category, so the "yellow" case expects no result.
        repository.resource("Yellow star", 1, {}, {pointer});
    }
    Repository repository;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

} // namespace

// Qt Test runs each private slot as a test function, feeding rows from the matching _data slot.
class tst_Artbank : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void open_data();
    void open();
    void verify_data();
    void verify();
    void readOnlyRepository();
    void releaseAcceptsEmptyInput();
    void refusesNullArguments();
    void categories();
    void nullTextsAndShortGuid();
    void rowIdsBeyond32BitsAreRefused();
    void tagsBatchAndLookup();
    void tagsForResourceReplacesTags();
    void resourceRoundTrip();
    void failedCreateLeavesNoRow();
    void updateAndDeleteResource();
    void browse_data();
    void browse();
    void browsePaging();
    void countsAgreeWithPages();
    void resourcesByCategory();
    void search_data();
    void search();
    void searchPaging_data();
    void searchPaging();
    void cleanupTestCase();
    void failedReleaseLeavesNothing();
    void busyReaderDelaysWrite();

private:
    // The search cases only read, so each kind of full-text table is filled once.
    std::map<int, std::unique_ptr<SearchFixture>> m_searchFixtures;
};

void tst_Artbank::open_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opens");
    // A null QByteArray means no file is written at all.
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("text file") << QByteArray("just some words, not a database\n") << false;
    // Only the first 13 bytes of the header text, too short to be a database.
    QTest::newRow("short header") << QByteArray("SQLite format", 13) << false;
    // An empty but non-null QByteArray writes a zero-length file.
    QTest::newRow("empty file") << QByteArray("") << false;
    // This marker is recognised by open(), which then makes a real SQLite file holding one
    // unrelated table.
    QTest::newRow("database without tables") << QByteArray("tables:none") << true;
}

void tst_Artbank::open()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.db"));
    // The marker row makes a valid database whose only table is unknown to the library.
    if (content == "tables:none") {
        sqlite3 *connection = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &connection);
        sqlite3_exec(connection, "CREATE TABLE Other(x)", nullptr, nullptr, nullptr);
        sqlite3_close(connection);
    } else if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The handle starts as a non-null junk value so the test can see that pdrOpen sets it to
    // nullptr when it fails.
    pdrRepository *repository = reinterpret_cast<pdrRepository *>(&dir);
    QCOMPARE(pdrOpen(&repository, QFile::encodeName(path).constData()), opens);
    QCOMPARE(repository != nullptr, opens);
    if (repository) {
        // Even where opening succeeds, a file without the repository tables must fail
        // verification.
        QVERIFY(!pdrVerify(repository));
        QCOMPARE(QString::fromUtf8(pdrGetRepositoryPath(repository)), path);
    }
    // Called on nullptr as well when opening failed; releaseAcceptsEmptyInput shows that is
    // accepted.
    pdrClose(repository);
    // A failed open of a missing path must not create the file.
    QCOMPARE(QFile::exists(path), !content.isNull());
    // The file-name check fails for every row, since none holds the repository tables.
    QVERIFY(!pdrVerifyShortcut(QFile::encodeName(path).constData()));
}

void tst_Artbank::verify_data()
{
    QTest::addColumn<QByteArray>("schema");
    QTest::addColumn<bool>("verifies");
    // The six required tables with the expected capitalisation.
    QTest::newRow("as named") << QByteArray(
        "CREATE TABLE Category(x); CREATE TABLE ResourceType(x);"
        "CREATE TABLE Resource(x); CREATE TABLE Resource_Category(x);"
        "CREATE TABLE Resource_Tag(x); CREATE TABLE Tag(x);")
                              << true;
    // Table names are matched without regard to case.
    QTest::newRow("all lower case")
        << QByteArray("CREATE TABLE category(x); CREATE TABLE resourcetype(x);"
                      "CREATE TABLE resource(x); CREATE TABLE resource_category(x);"
                      "CREATE TABLE resource_tag(x); CREATE TABLE tag(x);")
        << true;
    // Extra tables before, among and after the required ones do not stop verification.
    QTest::newRow("all upper case with further tables") << QByteArray(
        "CREATE TABLE AAA(x); CREATE TABLE CATEGORY(x); CREATE TABLE RESOURCETYPE(x);"
        "CREATE TABLE RESOURCE(x); CREATE TABLE RESOURCE_CATEGORY(x); CREATE TABLE M(x);"
        "CREATE TABLE RESOURCE_TAG(x); CREATE TABLE TAG(x); CREATE TABLE ZZZ(x);")
                                                        << true;
    // Resource_Category is absent, so verification fails.
    QTest::newRow("one missing") << QByteArray(
        "CREATE TABLE Category(x); CREATE TABLE ResourceType(x);"
        "CREATE TABLE Resource(x); CREATE TABLE Resource_Tag(x);"
        "CREATE TABLE Tag(x);") << false;
    // Tag exists only as a view, and a view does not count as the required table.
    QTest::newRow("a view is no table")
        << QByteArray("CREATE TABLE Category(x); CREATE TABLE ResourceType(x);"
                      "CREATE TABLE Resource(x); CREATE TABLE Resource_Category(x);"
                      "CREATE TABLE Resource_Tag(x); CREATE VIEW Tag AS SELECT 1;")
        << false;
}

void tst_Artbank::verify()
{
    QFETCH(QByteArray, schema);
    QFETCH(bool, verifies);
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("schema.db")));
    sqlite3 *connection = nullptr;
    sqlite3_open(path.constData(), &connection);
    // The schema text must run cleanly, or the row would test nothing.
    QCOMPARE(sqlite3_exec(connection, schema.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(connection);

    pdrRepository *repository = nullptr;
    QVERIFY(pdrOpen(&repository, path.constData()));
    // The open handle and the path-only check must agree on every row.
    QCOMPARE(pdrVerify(repository), verifies);
    pdrClose(repository);
    QCOMPARE(pdrVerifyShortcut(path.constData()), verifies);

    // Files made by the tool's own schema verify with either full-text kind.
    for (FullText fullText : {FullText::Fts5, FullText::Fts4}) {
        Repository made(fullText);
        QVERIFY(pdrVerify(made.handle));
    }
}

void tst_Artbank::readOnlyRepository()
{
    // The super-user can write through missing permission bits, which would make the refusal
    // checks fail.
    if (geteuid() == 0)
        QSKIP("file permissions do not bind the super-user");
    Repository repository;
    repository.category("Kept");
    // The handle is closed before the file is made read-only and reset so the destructor does not
    // close it a second time.
    pdrClose(repository.handle);
    repository.handle = nullptr;
    // Only read bits remain, so a new connection can read but not write.
    QVERIFY(QFile::setPermissions(repository.path, QFile::ReadOwner | QFile::ReadGroup));

    pdrRepository *handle = nullptr;
    // Opening, verifying and listing succeed on a read-only file.
    QVERIFY(pdrOpen(&handle, QFile::encodeName(repository.path).constData()));
    QVERIFY(pdrVerify(handle));
    pdrCategory **categories = nullptr;
    const int32_t count = pdrGetCategories(handle, &categories);
    QCOMPARE(count, 1);
    pdrFreeCategories(categories, count);
    QByteArray name("Refused");
    pdrCategory category{0, name.data(), 0};
    // A write is refused and the record's id is left at 0.
    QVERIFY(!pdrCreateCategory(handle, &category));
    QCOMPARE(category.id, 0);
    QVERIFY(!pdrDeleteCategory(handle, 1));
    pdrClose(handle);
    // The category made before the permission change is still the only row.
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Category"), 1);
}

void tst_Artbank::releaseAcceptsEmptyInput()
{
    // Every release function accepts null input without effect, and so does pdrClose.
    pdrFreeCategory(nullptr);
    pdrFreeCategories(nullptr, 0);
    pdrFreeTag(nullptr);
    pdrFreeTags(nullptr, 0);
    pdrFreeResourceType(nullptr);
    pdrFreeResourceTypes(nullptr, 0);
    pdrFreeResource(nullptr);
    pdrFreeResources(nullptr, 0);
    pdrClose(nullptr);

    // An array with count 0 is not touched: the caller keeps what it passed.
    pdrCategory *notOwned[1] = {nullptr};
    pdrFreeCategories(notOwned, 0);

    // A new repository already holds four resource types from the schema, with ids starting at 0.
    Repository repository;
    pdrResourceType **types = nullptr;
    const int32_t typeCount = pdrGetResourceTypes(repository.handle, &types);
    QCOMPARE(typeCount, 4);
    QCOMPARE(types[0]->id, 0);
    // The fourth type, id 3, is named "Shape".
    QCOMPARE(QByteArray(types[3]->name), QByteArray("Shape"));
    pdrFreeResourceTypes(types, typeCount);
}

void tst_Artbank::refusesNullArguments()
{
    Repository repository;
    pdrRepository *handle = repository.handle;
    QVERIFY(!pdrOpen(nullptr, "x"));
    // Starts as a valid handle; a refused open must still set it to nullptr. The repository keeps
    // ownership of the real handle.
    pdrRepository *opened = handle;
    QVERIFY(!pdrOpen(&opened, nullptr));
    QVERIFY(!opened);
    QVERIFY(!pdrVerify(nullptr));
    QVERIFY(!pdrVerifyShortcut(nullptr));
    QVERIFY(!pdrGetRepositoryPath(nullptr));
    // Queries given a null output pointer return 0, with or without a handle.
    QCOMPARE(pdrGetCategories(handle, nullptr), 0);
    QCOMPARE(pdrGetCategories(nullptr, nullptr), 0);
    QVERIFY(!pdrCreateCategory(handle, nullptr));
    pdrCategory unnamed{0, nullptr, 0};
    // A category with a null name is refused.
    QVERIFY(!pdrCreateCategory(handle, &unnamed));
    QVERIFY(!pdrUpdateCategory(handle, nullptr));
    QCOMPARE(pdrGetTags(handle, nullptr), 0);
    // The batch call with a null output pointer returns 0 even though the count and skip are
    // sensible.
    QCOMPARE(pdrGetTagsBatch(handle, 5, 0, nullptr), 0);
    QVERIFY(!pdrGetTag(handle, nullptr));
    QCOMPARE(pdrGetTagsForResource(handle, nullptr), 0);
    QVERIFY(!pdrCreateTag(handle, nullptr));
    QVERIFY(!pdrDeleteTag(handle, nullptr));
    QCOMPARE(pdrBrowseCategory(handle, 0, nullptr, 5, 0, nullptr), 0);
    // Junk non-null value, so the test sees the output reset to nullptr when nothing is returned.
    pdrResource **resources = reinterpret_cast<pdrResource **>(&repository);
    QCOMPARE(pdrBrowseCategory(handle, 0, nullptr, 5, 0, &resources), 0);
    QVERIFY(!resources);
    QCOMPARE(pdrBrowseTag(handle, 0, nullptr, 5, 0, &resources), 0);
    pdrTag *noTag = nullptr;
    // A pointer to a null tag pointer counts as no tag and yields 0.
    QCOMPARE(pdrBrowseTagCount(handle, 0, &noTag), 0);
    QCOMPARE(pdrSearchResources(handle, 0, "x", 5, 0, nullptr, nullptr), 0);
    QCOMPARE(pdrSearchResourcesCount(handle, 0, nullptr, nullptr), 0);
    // A list whose count claims two entries but whose array is null is refused.
    pdrCategoryList broken{nullptr, 2};
    QCOMPARE(pdrSearchResourcesCount(handle, 0, "x", &broken), 0);
    QVERIFY(!pdrCreateResource(handle, nullptr));
    QVERIFY(!pdrDeleteResource(handle, nullptr));

    const int32_t category = repository.category("A");
    // Each of the following records is broken in one way: no type, a null entry in the category
    // array, and a tag count of 3 with an empty tag list; each is refused.
    NewResource withoutType("No type", 1, {category}, {});
    withoutType.record.type = nullptr;
    QVERIFY(!pdrCreateResource(handle, &withoutType.record));
    NewResource nullEntry("Null entry", 1, {category}, {});
    nullEntry.categoryPointers[0] = nullptr;
    QVERIFY(!pdrCreateResource(handle, &nullEntry.record));
    NewResource missingArray("Missing array", 1, {}, {});
    missingArray.record.tagCount = 3;
    QVERIFY(!pdrCreateResource(handle, &missingArray.record));
    // None of the refused creates left a Resource row.
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Resource"), 0);
}

void tst_Artbank::categories()
{
    Repository repository;
    // Junk non-null value, to check that an empty result clears the output pointer.
    pdrCategory **categories = reinterpret_cast<pdrCategory **>(&repository);
    QCOMPARE(pdrGetCategories(repository.handle, &categories), 0);
    QVERIFY(!categories);

    QByteArray name("Top");
    // A parent id of -1 is refused and writes no row.
    pdrCategory record{0, name.data(), -1};
    QVERIFY(!pdrCreateCategory(repository.handle, &record));
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Category"), 0);
    record.parentId = 0;
    // On success the new id is written back into the record.
    QVERIFY(pdrCreateCategory(repository.handle, &record));
    QVERIFY(record.id > 0);
    // Child is created under Top.
    const int32_t child = repository.category("Child", record.id);

    QByteArray renamed("Renamed");
    // The update renames the child and sets its parent id to 0.
    pdrCategory update{child, renamed.data(), 0};
    QVERIFY(pdrUpdateCategory(repository.handle, &update));
    // Deleting id 0 is refused.
    QVERIFY(!pdrDeleteCategory(repository.handle, 0));
    QVERIFY(pdrDeleteCategory(repository.handle, record.id));

    const int32_t count = pdrGetCategories(repository.handle, &categories);
    QCOMPARE(count, 1);
    QCOMPARE(categories[0]->id, child);
    QCOMPARE(QByteArray(categories[0]->name), renamed);
    // The child's parent id is 0, the value the update gave it, with its parent deleted.
    QCOMPARE(categories[0]->parentId, 0);
    pdrFreeCategories(categories, count);
}

void tst_Artbank::nullTextsAndShortGuid()
{
    Repository repository;
    // The tool's schema refuses a NULL name; a file made elsewhere may still hold one.
    QVERIFY(runSql(
        repository.path,
        "CREATE TABLE C2(Id INTEGER PRIMARY KEY, Name TEXT, ParentCategoryId INTEGER);"
        "INSERT INTO C2 VALUES(7, NULL, 0); DROP TABLE Category;"
        "ALTER TABLE C2 RENAME TO Category;"
        "INSERT INTO Tag(rowid, Text) VALUES(3, NULL);"
        "INSERT INTO Resource(rowid, ResourceTypeId, Guid, Data, Name, Width, Height,"
        " Description, Thumbnail) VALUES(5, 1, x'0102', NULL, NULL, 1.5, 2.5, NULL,"
        " NULL);"
        "INSERT INTO Resource_Category VALUES(5, 7); INSERT INTO Resource_Tag VALUES(5, 3);"));

    pdrResource *resource = pdrGetResource(repository.handle, 5);
    QVERIFY(resource);
    // A NULL name comes back as an empty string, while NULL description and data stay null with a
    // data size of 0.
    QCOMPARE(QByteArray(resource->name), QByteArray(""));
    QVERIFY(!resource->description);
    QVERIFY(!resource->data);
    QCOMPARE(resource->dataSize, 0);
    // The two stored guid bytes are followed by zeros up to the full 16 bytes.
    const unsigned char guid[16] = {1, 2};
    QVERIFY(std::memcmp(resource->guid, guid, 16) == 0);
    QCOMPARE(resource->width, 1.5f);
    QCOMPARE(resource->categoryCount, 1);
    // The rebuilt category with a NULL name and the tag with NULL text are also read as empty
    // strings.
    QCOMPARE(QByteArray(resource->categories[0]->name), QByteArray(""));
    QCOMPARE(resource->tagCount, 1);
    QCOMPARE(QByteArray(resource->tags[0]->text), QByteArray(""));
    // Type 1 is named "Clip Art".
    QCOMPARE(QByteArray(resource->type->name), QByteArray("Clip Art"));
    pdrFreeResource(resource);
    // An id that matches no row gives null.
    QVERIFY(!pdrGetResource(repository.handle, -1));
}

void tst_Artbank::rowIdsBeyond32BitsAreRefused()
{
    Repository repository;
    const int32_t category = repository.category("A");
    // Rows are planted at 2147483647, the largest int32_t, so the next automatic rowid SQLite
    // would choose, 2147483648, no longer fits the 32-bit ids of the API.
    QVERIFY(runSql(repository.path,
                   "INSERT INTO Category(Id, Name, ParentCategoryId) VALUES(2147483647, 'Last', 0);"
                   "INSERT INTO Tag(rowid, Text) VALUES(2147483647, 'last');"
                   "INSERT INTO Resource(rowid, ResourceTypeId, Name, Data)"
                   " VALUES(2147483647, 1, 'Last', 'x');"));

    QByteArray name("Beyond");
    pdrCategory record{0, name.data(), 0};
    QVERIFY(!pdrCreateCategory(repository.handle, &record));
    QCOMPARE(record.id, 0);
    pdrTag tag{0, name.data()};
    QVERIFY(!pdrCreateTag(repository.handle, &tag));
    NewResource resource("Beyond", 1, {category}, {});
    // The id is set to 0 to check that a refused create leaves it untouched.
    resource.record.id = 0;
    QVERIFY(!pdrCreateResource(repository.handle, &resource.record));
    QCOMPARE(resource.record.id, 0);
    // Category holds only A and the planted row, Tag and Resource only their planted rows, and no
    // link row was written for the refused resource.
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Category"), 2);
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Tag"), 1);
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Resource"), 1);
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Resource_Category"), 0);
}

void tst_Artbank::tagsBatchAndLookup()
{
    Repository repository;
    // Ten tags with mixed capitals, to show how batches are ordered.
    for (const char *text : {"delta", "Alpha", "charlie", "Echo", "bravo", "golf", "Foxtrot",
                             "india", "Hotel", "juliet"})
        QVERIFY(repository.tag(text) > 0);
    QCOMPARE(pdrGetTagCount(repository.handle), 10);

    pdrTag **tags = nullptr;
    // A count of 0 returns nothing and leaves the output null.
    QCOMPARE(pdrGetTagsBatch(repository.handle, 0, 3, &tags), 0);
    QVERIFY(!tags);
    // The second argument is the count and the third the number to skip: sorted without regard to
    // case the tags run Alpha, bravo, charlie, delta, ..., so skipping 3 and taking 5 gives delta
    // to Hotel.
    int32_t count = pdrGetTagsBatch(repository.handle, 5, 3, &tags);
    QStringList texts;
    for (int32_t i = 0; i < count; ++i)
        texts.append(QString::fromUtf8(tags[i]->text));
    pdrFreeTags(tags, count);
    QCOMPARE(texts, QStringList({"delta", "Echo", "Foxtrot", "golf", "Hotel"}));
    // A count of -1 takes all that remain: 10 tags less 8 skipped leaves 2.
    count = pdrGetTagsBatch(repository.handle, -1, 8, &tags);
    QCOMPARE(count, 2);
    pdrFreeTags(tags, count);
    count = pdrGetTags(repository.handle, &tags);
    QCOMPARE(count, 10);
    pdrFreeTags(tags, count);

    // Lookup by text fails for an empty text and for a different capitalisation, so it matches
    // case exactly.
    QVERIFY(!pdrGetTag(repository.handle, ""));
    QVERIFY(!pdrGetTag(repository.handle, "alpha"));
    pdrTag *found = pdrGetTag(repository.handle, "Alpha");
    QVERIFY(found);
    QByteArray changed("Alfa");
    pdrTag update{found->id, changed.data()};
    QVERIFY(pdrUpdateTag(repository.handle, &update));
    // Deleting through the record the lookup returned succeeds, and the renamed text can no longer
    // be found.
    QVERIFY(pdrDeleteTag(repository.handle, found));
    pdrFreeTag(found);
    QVERIFY(!pdrGetTag(repository.handle, "Alfa"));
    pdrTag zero{0, changed.data()};
    // A tag with id 0 cannot be deleted.
    QVERIFY(!pdrDeleteTag(repository.handle, &zero));
    QCOMPARE(pdrGetTagCount(repository.handle), 9);
}

void tst_Artbank::tagsForResourceReplacesTags()
{
    Repository repository;
    const int32_t category = repository.category("A");
    const int32_t red = repository.tag("red");
    const int32_t blue = repository.tag("blue");
    repository.tag("unused");
    const int32_t id = repository.resource("Two tags", 1, {category}, {red, blue});

    pdrResource record{};
    record.id = -1;
    // An id of -1 fills the record with all three tags in the repository, including the unused
    // one.
    QCOMPARE(pdrGetTagsForResource(repository.handle, &record), 3);
    // Reading again releases the tags held; the sanitizer reports a leak otherwise.
    record.id = id;
    QCOMPARE(pdrGetTagsForResource(repository.handle, &record), 2);
    QCOMPARE(record.tagCount, 2);
    // The record owns the tags from the last read, which the caller releases with the count
    // written back.
    pdrFreeTags(record.tags, record.tagCount);
}

void tst_Artbank::resourceRoundTrip()
{
    Repository repository;
    const int32_t category = repository.category("Arrows");
    const int32_t tag = repository.tag("direction");
    NewResource resource("Left arrow", 2, {category}, {tag});
    QByteArray description("Points left");
    // The size is given so the thumbnail keeps the bytes after its embedded zero byte.
    QByteArray thumbnail("\x89PNG\0\1", 6);
    resource.record.description = description.data();
    resource.record.thumbnail = reinterpret_cast<unsigned char *>(thumbnail.data());
    resource.record.thumbnailSize = int32_t(thumbnail.size());
    resource.record.guid[15] = 0x01;
    QVERIFY(pdrCreateResource(repository.handle, &resource.record));

    pdrResource *read = pdrGetResource(repository.handle, resource.record.id);
    QVERIFY(read);
    QCOMPARE(QByteArray(read->name), QByteArray("Left arrow"));
    QCOMPARE(QByteArray(read->description), description);
    // Binary fields are compared with their stored sizes, since they may hold zero bytes.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(read->thumbnail), read->thumbnailSize), thumbnail);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(read->data), read->dataSize), resource.data);
    QVERIFY(std::memcmp(read->guid, resource.record.guid, 16) == 0);
    QCOMPARE(read->width, 10.0f);
    QCOMPARE(read->height, 20.0f);
    QCOMPARE(read->type->id, 2);
    // Type 2 is named "Symbol".
    QCOMPARE(QByteArray(read->type->name), QByteArray("Symbol"));
    QCOMPARE(read->categoryCount, 1);
    QCOMPARE(QByteArray(read->categories[0]->name), QByteArray("Arrows"));
    QCOMPARE(read->tagCount, 1);
    QCOMPARE(read->tags[0]->id, tag);
    pdrFreeResource(read);
}

void tst_Artbank::failedCreateLeavesNoRow()
{
    Repository repository;
    const int32_t category = repository.category("A");
    const int32_t tag = repository.tag("kept");
    // The trigger aborts only the link row for tag 999, which would be written after the resource
    // row and the first tag link.
    QVERIFY(runSql(repository.path,
                   "CREATE TRIGGER Refuse BEFORE INSERT ON Resource_Tag"
                   " WHEN NEW.TagId = 999 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    NewResource resource("Half made", 1, {category}, {tag, 999});
    // A preset id shows that a failed create does not overwrite it.
    resource.record.id = 77;
    QVERIFY(!pdrCreateResource(repository.handle, &resource.record));
    QCOMPARE(resource.record.id, 77);
    // Nothing from the failed create remains in any of the three tables.
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Resource"), 0);
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Resource_Category"), 0);
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Resource_Tag"), 0);
    // The handle is left usable.
    QVERIFY(repository.resource("Whole", 1, {category}, {tag}) > 0);
}

void tst_Artbank::updateAndDeleteResource()
{
    Repository repository;
    const int32_t a = repository.category("A");
    const int32_t b = repository.category("B");
    const int32_t tag = repository.tag("t");
    const int32_t id = repository.resource("Old", 1, {a}, {tag});

    NewResource update("New", 3, {b}, {});
    update.record.id = id;
    // An update without categories is refused.
    update.record.categories = nullptr;
    update.record.categoryCount = 0;
    QVERIFY(!pdrUpdateResource(repository.handle, &update.record));
    update.record.categories = update.categoryPointers.data();
    update.record.categoryCount = 1;
    // With one category it succeeds; the update's empty tag list replaces the old tag, so the read
    // shows none.
    QVERIFY(pdrUpdateResource(repository.handle, &update.record));
    pdrResource *read = pdrGetResource(repository.handle, id);
    QCOMPARE(QByteArray(read->name), QByteArray("New"));
    QCOMPARE(read->type->id, 3);
    QCOMPARE(read->categoryCount, 1);
    QCOMPARE(read->categories[0]->id, b);
    QCOMPARE(read->tagCount, 0);

    // Deleting the resource also removes its category link rows.
    QVERIFY(pdrDeleteResource(repository.handle, read));
    pdrFreeResource(read);
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Resource"), 0);
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Resource_Category"), 0);
}

void tst_Artbank::browse_data()
{
    // Type flags form a bit mask: types 1, 2 and 3 select bits 1, 2 and 4, and 0 selects every
    // type.
    QTest::addColumn<int>("typeFlags");
    QTest::addColumn<bool>("byTag");
    QTest::addColumn<QStringList>("names");
    const QStringList all{"Blue circle", "Green square", "Red arrow"};
    QTest::newRow("category, all types") << 0 << false << all;
    // 7 is 1 | 2 | 4, every type used here.
    QTest::newRow("category, flags 7") << 7 << false << all;
    QTest::newRow("category, type 3 only") << 4 << false << QStringList{"Green square"};
    // 5 is 1 | 4, types 1 and 3.
    QTest::newRow("category, types 1 and 3")
        << 5 << false << QStringList{"Green square", "Red arrow"};
    // No resource has a type that bit 8 selects.
    QTest::newRow("category, no known type") << 8 << false << QStringList{};
    QTest::newRow("tag, all types") << 0 << true << all;
    QTest::newRow("tag, type 2 only") << 2 << true << QStringList{"Blue circle"};
}

void tst_Artbank::browse()
{
    QFETCH(int, typeFlags);
    QFETCH(bool, byTag);
    QFETCH(QStringList, names);
    Repository repository;
    // Only the id is set; browsing needs nothing else from the record.
    pdrCategory category{repository.category("Shapes"), nullptr, 0};
    pdrTag tagRecord{repository.tag("shape"), nullptr};
    // The browse functions take the address of a tag pointer.
    pdrTag *tag = &tagRecord;
    repository.resource("Red arrow", 1, {category.id}, {tag->id});
    repository.resource("Blue circle", 2, {category.id}, {tag->id});
    repository.resource("Green square", 3, {category.id}, {tag->id});
    // A resource in another category must never be listed.
    repository.resource("Elsewhere", 1, {repository.category("Other")}, {});

    pdrResource **resources = nullptr;
    // A limit of -1 returns every match, starting from the first.
    const int32_t count
        = byTag ? pdrBrowseTag(repository.handle, typeFlags, &tag, -1, 0, &resources)
                : pdrBrowseCategory(repository.handle, typeFlags, &category, -1, 0, &resources);
    QCOMPARE(namesOf(resources, count), names);
    pdrFreeResources(resources, count);
    const int32_t total = byTag ? pdrBrowseTagCount(repository.handle, typeFlags, &tag)
                                : pdrBrowseCategoryCount(repository.handle, typeFlags, &category);
    // The count functions must agree with the length of the full list.
    QCOMPARE(total, names.size());
}

void tst_Artbank::browsePaging()
{
    Repository repository;
    pdrCategory category{repository.category("Many"), nullptr, 0};
    for (int i = 0; i < 25; ++i)
        repository.resource(QByteArray::number(i).constData(), 1, {category.id});

    pdrResource **all = nullptr;
    // With a limit of -1 all 25 come back even though 5 are to be skipped, which lets all serve as
    // the full list below.
    const int32_t allCount = pdrBrowseCategory(repository.handle, 0, &category, -1, 5, &all);
    QCOMPARE(allCount, 25);
    pdrResource **page = reinterpret_cast<pdrResource **>(&repository);
    // A limit of 0 returns nothing and clears the output pointer.
    QCOMPARE(pdrBrowseCategory(repository.handle, 0, &category, 0, 0, &page), 0);
    QVERIFY(!page);
    // Skipping 10 and taking 10 must give the eleventh to twentieth entries of the full list in
    // the same order.
    const int32_t pageCount = pdrBrowseCategory(repository.handle, 0, &category, 10, 10, &page);
    QCOMPARE(pageCount, 10);
    for (int32_t i = 0; i < pageCount; ++i)
        QCOMPARE(page[i]->id, all[10 + i]->id);
    pdrFreeResources(page, pageCount);
    pdrFreeResources(all, allCount);
}

void tst_Artbank::countsAgreeWithPages()
{
    Repository repository;
    pdrCategory category{repository.category("A"), nullptr, 0};
    pdrTag tagRecord{repository.tag("t"), nullptr};
    pdrTag *tag = &tagRecord;
    repository.resource("Kept", 1, {category.id}, {tag->id});
    // A resource of type 0 is not listed under flags 0, so the only match is "Kept".
    repository.resource("Poster", 0, {category.id}, {tag->id});
    // Link rows of a resource that is gone name nothing a page could show.
    QVERIFY(runSql(repository.path, "INSERT INTO Resource_Category VALUES(999, 1);"
                                    "INSERT INTO Resource_Tag VALUES(999, 1);"));

    pdrResource **resources = nullptr;
    int32_t count = pdrBrowseCategory(repository.handle, 0, &category, -1, 0, &resources);
    pdrFreeResources(resources, count);
    // Counts skip the orphan links as well, so they equal the page length of 1.
    QCOMPARE(pdrBrowseCategoryCount(repository.handle, 0, &category), count);
    QCOMPARE(count, 1);
    count = pdrBrowseTag(repository.handle, 0, &tag, -1, 0, &resources);
    pdrFreeResources(resources, count);
    QCOMPARE(pdrBrowseTagCount(repository.handle, 0, &tag), count);
    QCOMPARE(count, 1);
}

void tst_Artbank::resourcesByCategory()
{
    Repository repository;
    const int32_t a = repository.category("A");
    const int32_t b = repository.category("B");
    repository.resource("One", 1, {a});
    repository.resource("Two", 2, {a, b});
    repository.resource("Three", 3, {b});

    pdrResource **resources = nullptr;
    int32_t count = pdrGetResourcesByCategory(repository.handle, &resources, b);
    // Category b holds Two and Three, sorted here by name.
    QCOMPARE(namesOf(resources, count), QStringList({"Three", "Two"}));
    pdrFreeResources(resources, count);
    count = pdrGetResources(repository.handle, &resources);
    QCOMPARE(count, 3);
    pdrFreeResources(resources, count);
    // An unknown category gives 0 and sets the output pointer to null.
    QCOMPARE(pdrGetResourcesByCategory(repository.handle, &resources, 12345), 0);
    QVERIFY(!resources);
}

void tst_Artbank::search_data()
{
    QTest::addColumn<int>("fullText");
    QTest::addColumn<QByteArray>("keywords");
    QTest::addColumn<QByteArrayList>("excluded");
    QTest::addColumn<int>("typeFlags");
    QTest::addColumn<QStringList>("names");

    struct Case
    {
        const char *tag;
        QByteArray keywords;
        QByteArrayList excluded;
        int typeFlags;
        QStringList names;
    };
    // Keywords such as NOT, AND, NEAR, a leading minus, a caret or a column prefix act as plain
    // words, and a resource matches any remaining word, by name or by tag; a trailing star does
    // not match by prefix, and input of operators or punctuation alone finds nothing. A resource
    // is dropped only when every one of its categories is excluded.
    const QList<Case> cases = {
        {"by name", "arrow", {}, 0, {"Red arrow"}},
        {"by tag only", "pointer", {}, 0, {"Green square", "Red arrow"}},
        {"tag match, unrelated category excluded",
         "pointer",
         {"C"},
         0,
         {"Green square", "Red arrow"}},
        {"one of two categories excluded", "circle", {"A"}, 0, {"Blue circle"}},
        {"both categories excluded", "circle", {"A", "B"}, 0, {}},
        {"name and tag match count once", "round circle", {}, 0, {"Blue circle"}},
        {"words joined by OR", "arrow OR square", {}, 0, {"Green square", "Red arrow"}},
        {"type 3 only", "pointer", {}, 4, {"Green square"}},
        {"type 1 only", "pointer", {}, 1, {"Red arrow"}},
        {"no category, never found", "yellow", {}, 0, {}},
        {"OR alone", "OR", {}, 0, {}},
        {"NOT is a word", "NOT arrow", {}, 0, {"Red arrow"}},
        {"trailing operator", "arrow NOT", {}, 0, {"Red arrow"}},
        {"AND is a word", "arrow AND circle", {}, 0, {"Blue circle", "Red arrow"}},
        {"NEAR group", "NEAR(arrow circle)", {}, 0, {"Blue circle", "Red arrow"}},
        {"stray quote", "\"", {}, 0, {}},
        {"open quote", "arrow\" OR \"", {}, 0, {"Red arrow"}},
        {"column filter", "Name:circle", {}, 0, {"Blue circle"}},
        {"prefix star", "arr*", {}, 0, {}},
        {"minus", "-arrow", {}, 0, {"Red arrow"}},
        {"parentheses", "((", {}, 0, {}},
        {"caret and plus", "^arrow + circle", {}, 0, {"Blue circle", "Red arrow"}},
    };
    // Every case runs once for each full-text kind, with row names starting "fts5" or "fts4".
    for (int fullText : {int(FullText::Fts5), int(FullText::Fts4)}) {
        for (const Case &c : cases) {
            QTest::addRow("%s, %s", fullText == int(FullText::Fts5) ? "fts5" : "fts4", c.tag)
                << fullText << c.keywords << c.excluded << c.typeFlags << c.names;
        }
    }
}

void tst_Artbank::search()
{
    QFETCH(int, fullText);
    QFETCH(QByteArray, keywords);
    QFETCH(QByteArrayList, excluded);
    QFETCH(int, typeFlags);
    QFETCH(QStringList, names);
    // operator[] inserts an empty pointer on first use, so each full-text kind builds its fixture
    // once and later rows reuse it.
    std::unique_ptr<SearchFixture> &cached = m_searchFixtures[fullText];
    if (!cached)
        cached = std::make_unique<SearchFixture>(FullText(fullText));
    SearchFixture &fixture = *cached;
    QList<pdrCategory> excludedCategories;
    for (const QByteArray &name : excluded) {
        // Names other than A and B map to c.
        const int32_t id = name == "A" ? fixture.a : name == "B" ? fixture.b : fixture.c;
        excludedCategories.append(pdrCategory{id, nullptr, 0});
    }
    QList<pdrCategory *> pointers;
    for (pdrCategory &category : excludedCategories)
        pointers.append(&category);
    // The list points into excludedCategories, which lives until the end of the function.
    pdrCategoryList exclusion{pointers.data(), int32_t(pointers.size())};
    pdrRepository *handle = fixture.repository.handle;

    pdrResource **resources = nullptr;
    // A limit of 10 is above any expected match count, so the page holds every match.
    const int32_t count = pdrSearchResources(handle, typeFlags, keywords.constData(), 10, 0,
                                             &resources, &exclusion);
    QCOMPARE(namesOf(resources, count), names);
    pdrFreeResources(resources, count);
    QCOMPARE(pdrSearchResourcesCount(handle, typeFlags, keywords.constData(), &exclusion),
             names.size());
    // Dropping the exclusion can only keep or add matches.
    QCOMPARE(pdrSearchResourcesCount(handle, typeFlags, keywords.constData(), nullptr) >= count,
             true);
}

void tst_Artbank::searchPaging_data()
{
    QTest::addColumn<int>("fullText");
    QTest::newRow("fts5") << int(FullText::Fts5);
    QTest::newRow("fts4") << int(FullText::Fts4);
}

// Pages of a search follow the resource ids, whichever half (name or tag) found a resource, so
// pages taken one after another list every match once.
void tst_Artbank::searchPaging()
{
    QFETCH(int, fullText);
    Repository repository{FullText(fullText)};
    const int32_t category = repository.category("A");
    const int32_t tag = repository.tag("sun");
    QList<int32_t> expected;
    for (int i = 0; i < 23; ++i) {
        // Found by name, by tag or by both; a resource in no category is never found.
        const QByteArray name = (i % 3 == 1 ? "moon " : "sun ") + QByteArray::number(i);
        const QList<int32_t> tags = i % 3 == 0 ? QList<int32_t>() : QList<int32_t>{tag};
        // Types cycle through 1, 2 and 3.
        const int32_t id = repository.resource(name.constData(), 1 + i % 3, {category}, tags);
        // For i = 4, 9, 14 and 19 the category link is deleted, leaving 19 expected matches.
        if (i % 5 != 4) {
            expected.append(id);
            continue;
        }
        const QByteArray unlink
            = "DELETE FROM Resource_Category WHERE ResourceId = " + QByteArray::number(id);
        QVERIFY(runSql(repository.path, unlink.constData()));
    }
    // Matches neither by name nor by tag, so it must not appear.
    repository.resource("moon only", 1, {category});

    QList<int32_t> paged;
    // With 19 matches the pages hold 4, 4, 4, 4 and 3; a short page ends the loop.
    for (int32_t skip = 0;; skip += 4) {
        pdrResource **resources = nullptr;
        const int32_t count
            = pdrSearchResources(repository.handle, 0, "sun", 4, skip, &resources, nullptr);
        for (int32_t i = 0; i < count; ++i)
            paged.append(resources[i]->id);
        pdrFreeResources(resources, count);
        if (count < 4)
            break;
    }
    QCOMPARE(paged, expected);
    // The count must equal the number of ids the pages gave.
    QCOMPARE(pdrSearchResourcesCount(repository.handle, 0, "sun", nullptr), expected.size());
}

void tst_Artbank::cleanupTestCase()
{
    // Destroying the fixtures closes their handles and removes their temporary folders.
    m_searchFixtures.clear();
}

void tst_Artbank::failedReleaseLeavesNothing()
{
    Repository repository;
    // A reader elsewhere that never lets go keeps the commit from happening.
    sqlite3 *reader = nullptr;
    // The reader's open transaction with a statement still stepping holds a read lock on the file.
    sqlite3_open_v2(QFile::encodeName(repository.path).constData(), &reader, SQLITE_OPEN_READONLY,
                    nullptr);
    sqlite3_stmt *statement = nullptr;
    QCOMPARE(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_prepare_v2(reader, "SELECT * FROM ResourceType", -1, &statement, nullptr);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);

    QByteArray name("Lost?");
    pdrCategory category{0, name.data(), 0};
    // The create is refused while the reader holds on, and the id stays 0.
    QVERIFY(!pdrCreateCategory(repository.handle, &category));
    QCOMPARE(category.id, 0);
    // The reader lets go before the later checks.
    sqlite3_finalize(statement);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Category"), 0);
    // The failed operation left no transaction open behind it.
    QVERIFY(repository.category("Later") > 0);
    // The handle is closed and reset so the destructor does not close it again; the count read
    // afterward still sees the one category.
    pdrClose(repository.handle);
    repository.handle = nullptr;
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Category"), 1);
}

void tst_Artbank::busyReaderDelaysWrite()
{
    Repository repository;
    sqlite3 *reader = nullptr;
    // As in failedReleaseLeavesNothing, the reader holds a read lock, but here it lets go after
    // 200 milliseconds.
    sqlite3_open_v2(QFile::encodeName(repository.path).constData(), &reader, SQLITE_OPEN_READONLY,
                    nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(reader, "SELECT * FROM ResourceType", -1, &statement, nullptr);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    // The thread finalises the statement and ends the transaction while the main thread's create
    // is waiting.
    std::thread releaseSoon([reader, statement] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_finalize(statement);
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    });
    // The create must wait out the busy reader and then succeed, instead of failing at once.
    const int32_t id = repository.category("Written");
    releaseSoon.join();
    // The reader is closed only after the join, so the thread never uses a closed connection.
    sqlite3_close(reader);
    QVERIFY(id > 0);
    QCOMPARE(repository.rows("SELECT COUNT(*) FROM Category"), 1);
}

// Builds a main function that runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_Artbank)
#include "tst_artbank.moc"
