/*
 * Checks that ManifestReader turns tab-separated manifest text into entries and rejects bad lines
 * with a message that names the line. Each data row gives the raw manifest bytes, the expected
 * entry count and the expected error text. read() feeds those bytes through an in-memory QBuffer,
 * then compares the return value, errorString() and entries() against the row. An empty error
 * means success is expected. Every failing row expects zero entries, so one bad line discards the
 * entries before it, as the "path leaves the folder" row shows with its valid first line.
 */
#include "manifestreader.h"

#include <QBuffer>
#include <QTest>

class tst_ArtbankManifest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
};

void tst_ArtbankManifest::read_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("error");

    QTest::newRow("full entry") << QByteArray(
        "# comment\n\nsvg/a.svg\tArrow\t2\tArrows;Signs/Direction\tarrow, left\tPoints\r\n")
                                << 1 << QString();
    // A line ending in a tab after the tags has an empty sixth field, and that is accepted.
    QTest::newRow("no description") << QByteArray("a.svg\tArrow\t1\tArrows\t\n") << 1 << QString();
    QTest::newRow("too few fields")
        << QByteArray("a.svg\tArrow\t1\tArrows\n") << 0
        << QStringLiteral("Manifest line 1: expected 5 or 6 tab-separated fields");
    QTest::newRow("path leaves the folder")
        << QByteArray("ok.svg\tA\t1\tX\t\n../secret.svg\tArrow\t1\tArrows\t\n") << 0
        << QStringLiteral("Manifest line 2: the file must be a path inside the manifest's folder");
    QTest::newRow("absolute path")
        << QByteArray("/etc/passwd\tArrow\t1\tArrows\t\n") << 0
        << QStringLiteral("Manifest line 1: the file must be a path inside the manifest's folder");
    QTest::newRow("type 0 is for posters")
        << QByteArray("a.svg\tArrow\t0\tArrows\t\n") << 0
        << QStringLiteral("Manifest line 1: the type must be 1, 2 or 3");
    QTest::newRow("no category") << QByteArray("a.svg\tArrow\t1\t \tx\n") << 0
                                 << QStringLiteral(
                                        "Manifest line 1: a symbol needs at least one category");
    QTest::newRow("empty category part")
        << QByteArray("a.svg\tArrow\t1\tSafety//Fire\tx\n") << 0
        << QStringLiteral("Manifest line 1: a category path has an empty part");
    // The explicit size keeps the leading NUL byte from cutting the array short. The row expects
    // the name check to be the one that fails.
    QTest::newRow("binary junk") << QByteArray("\0\xff\xfe\t\t\t\t", 8) << 0
                                 << QStringLiteral("Manifest line 1: the name is empty");
}

void tst_ArtbankManifest::read()
{
    QFETCH(QByteArray, text);
    QFETCH(int, entries);
    QFETCH(QString, error);
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    ManifestReader reader;
    QCOMPARE(reader.read(&buffer), error.isEmpty());
    QCOMPARE(reader.errorString(), error);
    QCOMPARE(reader.entries().size(), entries);
    // Field-level checks run only for the single row whose entry is fully known.
    if (QTest::currentDataTag() == QLatin1String("full entry")) {
        const ManifestEntry entry = reader.entries().first();
        QCOMPARE(entry.file, QStringLiteral("svg/a.svg"));
        QCOMPARE(entry.type, 2);
        // Categories are split on semicolons, and a slash stays inside one category as a path.
        // Tags are split on commas with the surrounding blanks trimmed, so "arrow, left" gives two
        // tags.
        QCOMPARE(entry.categories, QStringList({"Arrows", "Signs/Direction"}));
        QCOMPARE(entry.tags, QStringList({"arrow", "left"}));
        QCOMPARE(entry.description, QStringLiteral("Points"));
        QCOMPARE(entry.line, 3);
    }
}

QTEST_GUILESS_MAIN(tst_ArtbankManifest)
#include "tst_artbankmanifest.moc"
