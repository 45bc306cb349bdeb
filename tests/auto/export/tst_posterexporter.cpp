#include "app/config.h"
#include "document/posterrenderer.h"
#include "document/scene.h"
#include "export/posterexporter.h"
#include "items/drawingitem.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Format = PosterExporter::Format;
Q_DECLARE_METATYPE(PosterExporter::Format)
Q_DECLARE_METATYPE(std::optional<PosterExporter::Format>)

namespace {

void addBlock(Scene &scene, const QRectF &rect, double rotation = 0.0)
{
    auto *item = new DrawingItem(scene.currentLayer());
    item->setPoints(
        {{0, 0}, {rect.width(), 0}, {rect.width(), rect.height()}, {0, rect.height()}, {0, 0}});
    item->setPenWidth(0.0);
    item->setBrushStyle(Qt::SolidPattern);
    item->setPosition(rect.topLeft());
    item->setRotation(rotation);
    QVERIFY(scene.addCanvasItemToCurrentLayer(item));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_PosterExporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void formatForPath_data();
    void formatForPath();
    void pixelSize_data();
    void pixelSize();
    void pdfPages_data();
    void pdfPages();
    void pngOfKnownItems();
    void bandedPngEqualsWholeRender();
    void pdfPagesInTheFile();
    void svgSizeInMillimetres();
    void cancelledOrFailedExportLeavesNoFile_data();
    void cancelledOrFailedExportLeavesNoFile();

private:
    std::unique_ptr<Scene> m_scene;
    QTemporaryDir m_folder;
};

void tst_PosterExporter::init()
{
    Config::instance().setDefaults();
    Config::instance().setPaperColor(Qt::yellow);
    m_scene = std::make_unique<Scene>();
    m_scene->setPosterSize(QSizeF(100, 50));
    m_scene->setMargins(QMarginsF(10, 10, 10, 10));
    m_scene->showGrid(true);
    addBlock(*m_scene, QRectF(40, 20, 20, 10));
}

void tst_PosterExporter::formatForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<Format>>("format");

    QTest::newRow("png") << "/tmp/a.png" << std::optional(Format::Png);
    QTest::newRow("upper case PDF") << "/tmp/a.PDF" << std::optional(Format::Pdf);
    QTest::newRow("mixed case svg") << "a.b.SvG" << std::optional(Format::Svg);
    QTest::newRow("poster") << "/tmp/a.tzf" << std::optional<Format>();
    QTest::newRow("no extension") << "/tmp/png" << std::optional<Format>();
}

void tst_PosterExporter::formatForPath()
{
    QFETCH(QString, path);
    QFETCH(std::optional<Format>, format);
    QCOMPARE(PosterExporter::formatForPath(path), format);
}

void tst_PosterExporter::pixelSize_data()
{
    QTest::addColumn<QSizeF>("posterSize");
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<QSize>("pixels");

    QTest::newRow("rounded half up") << QSizeF(100, 50) << 100 << QSize(394, 197);
    QTest::newRow("36 x 300 in banner at 300 dpi")
        << QSizeF(914.4, 7620) << 300 << QSize(10800, 90000);
    QTest::newRow("letter at 72 dpi") << QSizeF(215.9, 279.4) << 72 << QSize(612, 792);
}

void tst_PosterExporter::pixelSize()
{
    QFETCH(QSizeF, posterSize);
    QFETCH(int, dotsPerInch);
    QFETCH(QSize, pixels);
    QCOMPARE(PosterExporter::pixelSizeFor(posterSize, dotsPerInch), pixels);
}

void tst_PosterExporter::pdfPages_data()
{
    QTest::addColumn<QSizeF>("posterSize");
    QTest::addColumn<QList<QRectF>>("pages");

    QTest::newRow("one page") << QSizeF(100, 50) << QList<QRectF>{{0, 0, 100, 50}};
    QTest::newRow("exactly the limit") << QSizeF(914.4, 5080) << QList<QRectF>{{0, 0, 914.4, 5080}};
    QTest::newRow("rounding past the limit")
        << QSizeF(914.4, 5080.0000000001) << QList<QRectF>{{0, 0, 914.4, 5080.0000000001}};
    QTest::newRow("300 in banner")
        << QSizeF(914.4, 7620) << QList<QRectF>{{0, 0, 914.4, 5080}, {0, 5080, 914.4, 2540}};
    QTest::newRow("landscape banner, three pages")
        << QSizeF(12000, 900)
        << QList<QRectF>{{0, 0, 5080, 900}, {5080, 0, 5080, 900}, {10160, 0, 1840, 900}};
}

void tst_PosterExporter::pdfPages()
{
    QFETCH(QSizeF, posterSize);
    QFETCH(QList<QRectF>, pages);
    const QList<QRectF> actual = PosterExporter::pdfPages(posterSize);
    QCOMPARE(actual.size(), pages.size());
    for (qsizetype index = 0; index < pages.size(); ++index) {
        QVERIFY2(qAbs(actual.at(index).left() - pages.at(index).left()) < 1e-6
                     && qAbs(actual.at(index).top() - pages.at(index).top()) < 1e-6
                     && qAbs(actual.at(index).width() - pages.at(index).width()) < 1e-6
                     && qAbs(actual.at(index).height() - pages.at(index).height()) < 1e-6,
                 qPrintable(QString::number(index)));
    }
}

void tst_PosterExporter::pngOfKnownItems()
{
    const QString path = m_folder.filePath(QStringLiteral("poster.png"));
    PosterExporter exporter(m_scene.get());
    exporter.setDotsPerInch(254); // ten pixels to the millimetre
    QVERIFY2(exporter.exportTo(path, Format::Png), qPrintable(exporter.errorString()));

    QImage image(path);
    QCOMPARE(image.size(), QSize(1000, 500));
    QCOMPARE(image.dotsPerMeterX(), 10000);
    QCOMPARE(image.pixelColor(500, 250), QColor(Qt::black)); // the block
    QCOMPARE(image.pixelColor(399, 250), QColor(Qt::white));
    QCOMPARE(image.pixelColor(400, 250), QColor(Qt::black));
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white)); // paper, not the screen's colour
    for (int x = 0; x < image.width(); ++x)
        QCOMPARE(image.pixelColor(x, 100), QColor(Qt::white)); // no margin line
    QVERIFY(!m_scene->isOutputMode());
}

void tst_PosterExporter::bandedPngEqualsWholeRender()
{
    addBlock(*m_scene, QRectF(10, 5, 30, 12), 33.0);
    addBlock(*m_scene, QRectF(70, 30, 15, 15), -12.0);
    const int dotsPerInch = 300;
    const QSize size = PosterExporter::pixelSizeFor(m_scene->posterSize(), dotsPerInch);
    QImage whole(size, QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        PosterRenderer renderer(m_scene.get());
        QPainter painter(&whole);
        renderer.render(&painter, QRectF(QPointF(), size), renderer.posterRect());
    }

    const QString path = m_folder.filePath(QStringLiteral("banded.png"));
    PosterExporter exporter(m_scene.get());
    exporter.setDotsPerInch(dotsPerInch);
    exporter.setBandBytes(37 * 4 * size.width()); // 37-row bands, the last one shorter
    int bands = 0;
    exporter.setProgressHandler([&bands](int done, int total) {
        bands = total;
        return done <= total;
    });
    QVERIFY2(exporter.exportTo(path, Format::Png), qPrintable(exporter.errorString()));
    QCOMPARE(bands, (size.height() + 36) / 37);

    const QImage banded = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(banded.size(), size);
    int differing = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            differing += banded.pixel(x, y) != whole.pixel(x, y);
    }
    // Only rasterisation ties on rotated edges may differ; a seam would cost whole rows.
    QVERIFY2(differing <= size.width() * size.height() / 10000,
             qPrintable(QString::number(differing)));
}

void tst_PosterExporter::pdfPagesInTheFile()
{
    m_scene->setPosterSize(QSizeF(300, 6000));
    const QString path = m_folder.filePath(QStringLiteral("banner.pdf"));
    PosterExporter exporter(m_scene.get());
    QVERIFY2(exporter.exportTo(path, Format::Pdf), qPrintable(exporter.errorString()));

    const QByteArray pdf = readAll(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    static const QRegularExpression mediaBox(
        QStringLiteral(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])"));
    QList<QSizeF> pages;
    for (const QRegularExpressionMatch &match : mediaBox.globalMatch(QString::fromLatin1(pdf)))
        pages.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) * 25.4
                     / 72.0);
    QCOMPARE(pages.size(), 2);
    const QList<QSizeF> expected{{300, 5080}, {300, 920}};
    for (int index = 0; index < 2; ++index) {
        QVERIFY2(qAbs(pages.at(index).width() - expected.at(index).width()) < 0.5
                     && qAbs(pages.at(index).height() - expected.at(index).height()) < 0.5,
                 qPrintable(QStringLiteral("page %1: %2 x %3")
                                .arg(index)
                                .arg(pages.at(index).width())
                                .arg(pages.at(index).height())));
    }
    // Vector output: no image of the poster, only paths.
    QVERIFY(!pdf.contains("/Subtype /Image"));
}

void tst_PosterExporter::svgSizeInMillimetres()
{
    m_scene->setPosterSize(QSizeF(593.725, 50));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PosterExporter exporter(m_scene.get());
    QVERIFY(exporter.writeSvg(&buffer));
    const QString svg = QString::fromUtf8(buffer.data());
    QVERIFY2(svg.contains(QStringLiteral("width=\"593.725mm\"")), qPrintable(svg.left(600)));
    QVERIFY(svg.contains(QStringLiteral("height=\"50mm\"")));
    QVERIFY(svg.contains(QStringLiteral("viewBox=\"0 0 593.725 50\"")));
    QVERIFY(svg.contains(QStringLiteral("<path")));
    QVERIFY(!svg.contains(QStringLiteral("<image")));
}

void tst_PosterExporter::cancelledOrFailedExportLeavesNoFile_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("cancel");

    QTest::newRow("png cancelled") << Format::Png << true;
    QTest::newRow("pdf cancelled") << Format::Pdf << true;
    QTest::newRow("svg cancelled") << Format::Svg << true;
    QTest::newRow("png into a missing folder") << Format::Png << false;
}

void tst_PosterExporter::cancelledOrFailedExportLeavesNoFile()
{
    QFETCH(Format, format);
    QFETCH(bool, cancel);

    const QString folder = cancel ? m_folder.path() : m_folder.filePath(QStringLiteral("missing"));
    const QString path = folder + QStringLiteral("/older.out");
    if (cancel) {
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    const QStringList before = QDir(m_folder.path()).entryList(QDir::Files);

    PosterExporter exporter(m_scene.get());
    exporter.setProgressHandler([](int, int) { return false; });
    QVERIFY(!exporter.exportTo(path, format));
    QCOMPARE(exporter.wasCancelled(), cancel);
    QCOMPARE(exporter.errorString().isEmpty(), cancel);
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), before);
    if (cancel)
        QCOMPARE(readAll(path), QByteArray("older"));
    QVERIFY(!m_scene->isOutputMode());
}

QTEST_MAIN(tst_PosterExporter)
#include "tst_posterexporter.moc"
