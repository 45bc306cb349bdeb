/*
 * Tests the SVG symbol helpers. Recolouring maps upper-case six-digit black, near-black and white
 * codes to an ink and a paper colour, and gives the root element the ink as its fill and stroke.
 * Preparing stored documents accepts gzip-compressed input. Another helper blanks references to
 * outside files. Recolouring works on the raw bytes, so the expected results spell out exact
 * attribute order and spacing. Prepared bytes are empty when a document cannot be inflated or
 * grows past the size cap.
 */
#include "items/symbolsvg.h"

#include <QSvgRenderer>
#include <QTest>

#include <zlib.h>

namespace {

// Gzip-compresses bytes the way .svgz files are made.
QByteArray gzipped(const QByteArray &bytes)
{
    // Window bits of 15 + 16 make zlib write a gzip header and trailer rather than a plain zlib
    // stream. The buffer is deflateBound plus some slack so that one deflate call with Z_FINISH
    // completes, and it is then cut to total_out.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray output(int(deflateBound(&stream, uLong(bytes.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(output.data());
    stream.avail_out = uInt(output.size());
    deflate(&stream, Z_FINISH);
    output.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return output;
}

// Ink and paper for the rows that recolour; neither is black or white, so every replaced code
// shows in the result.
const QColor blue(0, 0, 255);
const QColor yellow(255, 255, 0);

} // namespace

class tst_SymbolSvg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recolored_data();
    void recolored();
    void recoloredRootWithOwnColoursStillLoads();
    void compressedDocuments_data();
    void compressedDocuments();
    void externalReferences_data();
    void externalReferences();
};

void tst_SymbolSvg::recolored_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("paper");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray twoShapes
        = R"(<svg width="10"><rect fill="#000000"/><rect fill="#FFFFFF"/></svg>)";
    // Black ink on white paper is the identity mapping, and the bytes come back unchanged, root
    // included.
    QTest::newRow("black ink on white paper leaves the bytes alone")
        << twoShapes << QColor(Qt::black) << QColor(Qt::white) << twoShapes;
    // The ink's fill and stroke are inserted right after "<svg ", ahead of the root's existing
    // attributes.
    QTest::newRow("black to ink, white to paper, root gets the ink")
        << twoShapes << blue << yellow
        << QByteArray(R"(<svg fill="#0000FF" stroke="#0000FF" width="10"><rect fill="#0000FF"/>)"
                      R"(<rect fill="#FFFF00"/></svg>)");
    QTest::newRow("near-black is ink too")
        << QByteArray(R"(<svg ><path stroke="#010101"/></svg>)") << blue << yellow
        << QByteArray(R"(<svg fill="#0000FF" stroke="#0000FF" ><path stroke="#0000FF"/></svg>)");
    // Only upper-case six-digit codes are matched, so "#ffffff" and "#000" pass through.
    QTest::newRow("lower-case and short colours stay")
        << QByteArray(R"(<svg ><rect fill="#ffffff"/><rect fill="#000"/></svg>)") << blue << yellow
        << QByteArray(R"(<svg fill="#0000FF" stroke="#0000FF" ><rect fill="#ffffff"/>)"
                      R"(<rect fill="#000"/></svg>)");
    // With white ink and black paper, black becomes "#FFFFFF" and that result is not then mapped
    // to paper: each code is replaced once.
    QTest::newRow("a white ink is not turned into paper")
        << QByteArray(R"(<svg ><rect fill="#000000"/></svg>)") << QColor(Qt::white)
        << QColor(Qt::black)
        << QByteArray(R"(<svg fill="#FFFFFF" stroke="#FFFFFF" ><rect fill="#FFFFFF"/></svg>)");
    // A root that already sets fill keeps it and receives only the missing stroke.
    QTest::newRow("root fill kept, only stroke added")
        << QByteArray(R"(<svg fill="none" width="4"><rect/></svg>)") << blue << yellow
        << QByteArray(R"(<svg stroke="#0000FF" fill="none" width="4"><rect/></svg>)");
    // No attributes are added when both are present, though the root's own black fill is still
    // recoloured and the newline between attributes is kept.
    QTest::newRow("root with both colours gets none")
        << QByteArray("<svg stroke=\"red\"\n fill=\"#000000\"><rect/></svg>") << blue << yellow
        << QByteArray("<svg stroke=\"red\"\n fill=\"#0000FF\"><rect/></svg>");
    // Without an svg element nothing is inserted, but colour codes elsewhere are still replaced.
    QTest::newRow("no svg element") << QByteArray(R"(<x fill="#000000"/>)") << blue << yellow
                                    << QByteArray(R"(<x fill="#0000FF"/>)");
}

void tst_SymbolSvg::recolored()
{
    QFETCH(QByteArray, svg);
    QFETCH(QColor, ink);
    QFETCH(QColor, paper);
    QFETCH(QByteArray, expected);
    QCOMPARE(SymbolSvg::recolored(svg, ink, paper), expected);
}

void tst_SymbolSvg::recoloredRootWithOwnColoursStillLoads()
{
    // A root that already has fill and stroke must not get them a second time: an element with a
    // duplicate attribute is not well-formed XML and would fail to load.
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" )"
                           R"(fill="#000000" stroke="#000000"><rect width="5" height="5"/></svg>)";
    QSvgRenderer renderer;
    QVERIFY(renderer.load(SymbolSvg::recolored(svg, blue, yellow)));
    // The size from the root's width and height shows the root came through recolouring intact.
    QCOMPARE(renderer.defaultSize(), QSize(10, 10));
}

void tst_SymbolSvg::compressedDocuments_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("renders");

    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                           R"(<rect width="5" height="5" fill="#000000"/></svg>)";
    QTest::newRow("plain") << svg << true;
    QTest::newRow("compressed") << gzipped(svg) << true;
    // The first 20 bytes of the gzip data cannot inflate to a document.
    QTest::newRow("compressed, truncated") << gzipped(svg).left(20) << false;
    // 40 MB of blanks inflate past the cap from a few kilobytes.
    QByteArray bomb = svg;
    // Index 5 falls between "<svg " and its first attribute, so the document stays valid and only
    // its inflated size can reject it.
    bomb.insert(5, QByteArray(40 * 1024 * 1024, ' '));
    QTest::newRow("compressed past the cap") << gzipped(bomb) << false;
}

void tst_SymbolSvg::compressedDocuments()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, renders);
    // An empty result means the stored bytes were rejected.
    const QByteArray prepared = SymbolSvg::renderBytes(stored, blue, yellow);
    QCOMPARE(!prepared.isEmpty(), renders);
    if (renders) {
        // Compressed documents are recoloured too, which needs their text.
        QVERIFY(prepared.contains(R"(fill="#0000FF")"));
        QSvgRenderer renderer;
        QVERIFY(renderer.load(prepared));
    }
}

void tst_SymbolSvg::externalReferences_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QByteArray>("expected");

    // Only the href value becomes an empty double-quoted string; the attribute name, the spacing
    // around "=" and the rest of the element stay.
    QTest::newRow("local file blanked") << QByteArray(R"(<image xlink:href="/etc/picture.png"/>)")
                                        << QByteArray(R"(<image xlink:href=""/>)");
    QTest::newRow("file url in single quotes blanked")
        << QByteArray(R"(<image href = 'file:///home/a.png'/>)")
        << QByteArray(R"(<image href = ""/>)");
    // Inline data and in-document fragments are not outside references and stay as they are.
    QTest::newRow("data uri kept") << QByteArray(R"(<image href="data:image/png;base64,AAAA"/>)")
                                   << QByteArray(R"(<image href="data:image/png;base64,AAAA"/>)");
    QTest::newRow("fragment kept")
        << QByteArray(R"(<use xlink:href="#a"/>)") << QByteArray(R"(<use xlink:href="#a"/>)");
}

void tst_SymbolSvg::externalReferences()
{
    QFETCH(QByteArray, svg);
    QFETCH(QByteArray, expected);
    QCOMPARE(SymbolSvg::withoutExternalReferences(svg), expected);
}

QTEST_MAIN(tst_SymbolSvg)
#include "tst_symbolsvg.moc"
