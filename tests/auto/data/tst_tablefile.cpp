/*
 * Checks that TableFile::kindOf picks a table kind from the path's last suffix only. The match
 * ignores letter case, ignores folder names and any earlier suffix, and falls back to Kind::Xls
 * when no other suffix matches.
 */
#include "data/tables/tablefile.h"

#include <QTest>

using TableFile::Kind;

class tst_TableFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindOf_data();
    void kindOf();
};

void tst_TableFile::kindOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("csv") << "/data/figures.csv" << Kind::Csv;
    QTest::newRow("upper-case CSV") << "/data/FIGURES.CSV" << Kind::Csv;
    QTest::newRow("mixed-case xlsx") << "C:/Data/Book.XlSx" << Kind::Xlsx;
    QTest::newRow("folder named like a CSV file") << "/x.csv.d/book.xlsx" << Kind::Xlsx;
    QTest::newRow("csv only inside the name") << "/data/figures.csv.xls" << Kind::Xls;
    QTest::newRow("xls") << "book.xls" << Kind::Xls;
    // A path with no suffix gets the same Xls kind as a real xls file.
    QTest::newRow("no suffix") << "/data/book" << Kind::Xls;
}

void tst_TableFile::kindOf()
{
    QFETCH(QString, path);
    QFETCH(Kind, kind);
    QCOMPARE(TableFile::kindOf(path), kind);
}

QTEST_GUILESS_MAIN(tst_TableFile)
#include "tst_tablefile.moc"
