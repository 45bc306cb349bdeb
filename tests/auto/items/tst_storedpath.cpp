/*
 * Tests the reader and writer for painter paths kept in a data stream. The writer must produce
 * exactly the bytes QDataStream writes for a QPainterPath at the same stream version. The reader
 * must take back just one record and rebuild an equal path. Damaged records are built field by
 * field with rawPath. Each must make the reader fail, set a stream error and leave the target path
 * as it was.
 */
#include "items/storedpath.h"

#include <QDataStream>
#include <QPainterPath>
#include <QTest>

#include <limits>

namespace {

// One element as the stream holds it: a QPainterPath element type (0 move, 1 line, 2 curve start,
// 3 curve control data) and its coordinates.
struct RawElement
{
    qint32 type;
    double x;
    double y;
};

// The written and reference streams both use this one version, because byte-for-byte comparison
// only holds when both sides agree on it.
QDataStream &setUp(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_4_7);
    return stream;
}

// A stored path written field by field, so damaged records can be built.
QByteArray rawPath(qint32 count, const QVector<RawElement> &elements, qint32 subpathStart = 0,
                   qint32 fillRule = Qt::OddEvenFill)
{
    // Layout: a qint32 element count, then type, x and y for each element, then the current
    // subpath's start index and the fill rule. The count need not match elements.size(), so a row
    // can claim more elements than follow.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    setUp(stream) << count;
    for (const RawElement &element : elements)
        stream << element.type << element.x << element.y;
    stream << subpathStart << fillRule;
    return bytes;
}

// Reference bytes from Qt's own QPainterPath stream operator.
QByteArray qtBytes(const QPainterPath &path)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    setUp(stream) << path;
    return bytes;
}

} // namespace

class TestStoredPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void damaged_data();
    void damaged();
};

void TestStoredPath::roundTrip_data()
{
    QTest::addColumn<QPainterPath>("path");

    QTest::newRow("empty") << QPainterPath();
    QTest::newRow("move only") << QPainterPath(QPointF(3, 4));
    QPainterPath rectangle;
    rectangle.addRect(-10, -5, 20, 10);
    QTest::newRow("rectangle") << rectangle;
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(0, 0, 1000, 600));
    ellipse.setFillRule(Qt::WindingFill);
    QTest::newRow("ellipse, winding") << ellipse;
    // After closeSubpath a line starts an implicit subpath that Qt does not record as the current
    // one: the stored start then differs from the last move.
    QPainterPath implicitMove;
    implicitMove.moveTo(0, 0);
    implicitMove.lineTo(10, 0);
    implicitMove.lineTo(10, 10);
    implicitMove.closeSubpath();
    implicitMove.lineTo(20, 20);
    QTest::newRow("line after close") << implicitMove;
    QPainterPath subpaths = rectangle;
    subpaths.addEllipse(QRectF(1, 1, 5, 5));
    subpaths.moveTo(40, 40);
    subpaths.cubicTo(50, 40, 60, 50, 60, 60);
    QTest::newRow("several subpaths") << subpaths;
}

void TestStoredPath::roundTrip()
{
    QFETCH(QPainterPath, path);
    const QByteArray expected = qtBytes(path);

    QByteArray written;
    QDataStream out(&written, QIODevice::WriteOnly);
    writeStoredPath(setUp(out), path);
    // Compared as hex so that a mismatch prints readable bytes.
    QCOMPARE(written.toHex(), expected.toHex());

    // Trailing bytes belong to the next field and are left in the stream.
    QDataStream in(written + QByteArray("\x7f", 1));
    QPainterPath read;
    // One extra byte after the record shows the reader stops at the record's end: it must succeed
    // and leave exactly that byte unread.
    QVERIFY(readStoredPath(setUp(in), read));
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(in.device()->bytesAvailable(), 1);
    // A lone move is stored as an empty path, as Qt stores it.
    QCOMPARE(read, path.isEmpty() ? QPainterPath() : path);
    // Streaming the read path with Qt's operator must give the original bytes again, which also
    // covers the stored subpath start in the line-after-close row.
    QCOMPARE(qtBytes(read).toHex(), expected.toHex());
}

void TestStoredPath::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const QVector<RawElement> line{{0, 0, 0}, {1, 10, 0}};
    const QVector<RawElement> curve{{0, 0, 0}, {2, 1, 1}, {3, 2, 2}, {3, 3, 0}};

    // Two bytes cannot hold the four-byte count.
    QTest::newRow("no count") << QByteArray("\0\0", 2);
    QTest::newRow("negative count") << rawPath(-1, line);
    // Claims 200000 elements while only two follow, so the data runs out.
    QTest::newRow("count beyond the data") << rawPath(200000, line);
    // The largest qint32 count, with no elements after it.
    QTest::newRow("largest count") << rawPath(std::numeric_limits<qint32>::max(), {});
    // Dropping the last four bytes removes the fill rule.
    QTest::newRow("truncated trailer") << rawPath(2, line).chopped(4);
    QTest::newRow("starts with a line") << rawPath(2, {{1, 0, 0}, {1, 10, 0}});
    QTest::newRow("unknown type") << rawPath(2, {{0, 0, 0}, {9, 10, 0}});
    QTest::newRow("negative type") << rawPath(2, {{0, 0, 0}, {-1, 10, 0}});
    // A control-point element (3) with no curve start before it.
    QTest::newRow("control point alone") << rawPath(2, {{0, 0, 0}, {3, 10, 0}});
    // A curve start (2) needs two control-point elements after it; here the record ends instead.
    QTest::newRow("curve at the end") << rawPath(2, {{0, 0, 0}, {2, 10, 0}});
    QTest::newRow("curve with one control point") << rawPath(3, {{0, 0, 0}, {2, 1, 1}, {3, 2, 2}});
    QTest::newRow("curve then line") << rawPath(4, {{0, 0, 0}, {2, 1, 1}, {3, 2, 2}, {1, 3, 0}});
    // A fourth control-point element after a complete curve, with no curve start left for it to
    // belong to.
    QTest::newRow("three control points") << rawPath(5, curve + QVector<RawElement>{{3, 4, 4}});
    QTest::newRow("not a number") << rawPath(2, {{0, 0, 0}, {1, nan, 0}});
    QTest::newRow("infinite") << rawPath(2, {{0, 0, 0}, {1, 0, -infinity}});
    // A finite coordinate, but too large to be accepted.
    QTest::newRow("beyond Qt's range") << rawPath(2, {{0, 0, 0}, {1, 1e200, 0}});
    QTest::newRow("negative subpath start") << rawPath(4, curve, -1);
    // With four elements the valid start indices are 0 to 3.
    QTest::newRow("subpath start past the end") << rawPath(4, curve, 4);
    // Only 0 and 1 name Qt fill rules, odd-even and winding.
    QTest::newRow("unknown fill rule") << rawPath(4, curve, 0, 2);
}

void TestStoredPath::damaged()
{
    QFETCH(QByteArray, bytes);
    QDataStream in(bytes);
    QPainterPath path;
    // The target is not empty, so the comparison below can show that a failed read leaves it
    // untouched.
    path.addRect(0, 0, 1, 1);
    const QPainterPath before = path;
    QVERIFY(!readStoredPath(setUp(in), path));
    QVERIFY(in.status() != QDataStream::Ok);
    QCOMPARE(path, before);
}

QTEST_GUILESS_MAIN(TestStoredPath)
#include "tst_storedpath.moc"
