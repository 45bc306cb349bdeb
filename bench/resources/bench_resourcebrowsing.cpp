// Usage: bench_resourcebrowsing [repository file]
// Makes the repository on first use (kept for later runs: 100,000 resources, 100,000 tags, a
// 64 x 64 PNG thumbnail each), then drives the models the browsers use, with a list view
// attached the way the browsers show them, while a timer on the GUI thread records the longest
// wait of the event loop.
#include "benchrepository.h"

#include "app/config.h"
#include "resources/categoryitemmodel.h"
#include "resources/repositoryconnection.h"
#include "resources/searchableresourcemodel.h"
#include "resources/tagitemmodel.h"
#include "resources/thumbnaildecoder.h"
#include "resources/widgets/symbolsbrowser.h"

#include <artbank.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Waits up to a minute for a condition; a wait that times out is reported and the run goes on.
template<typename Condition>
void waitFor(Condition condition)
{
    if (!QTest::qWaitFor(condition, 60000))
        std::fprintf(stderr, "timed out waiting for the repository\n");
}

constexpr int TagCount = 100000;

// Ticks every 2 ms on the GUI thread; the longest gap between ticks is the longest time the
// event loop could not run.
class StallMonitor : public QObject
{
public:
    StallMonitor()
    {
        m_timer.setInterval(2);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
        m_clock.start();
    }
    void reset()
    {
        m_longest = 0;
        m_clock.restart();
    }
    double longestMilliseconds() const { return std::max(m_longest, m_clock.nsecsElapsed() / 1e6); }

private:
    void tick()
    {
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() / 1e6);
        m_clock.restart();
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_longest = 0;
};

// The longest single call the benchmark itself makes into a model on the GUI thread.
double g_longestCall = 0;

void timedCall(const std::function<void()> &call)
{
    QElapsedTimer clock;
    clock.start();
    call();
    g_longestCall = std::max(g_longestCall, clock.nsecsElapsed() / 1e6);
}

std::string thumbnailPng()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x30, 0x70, 0xc0));
    painter.drawEllipse(QRectF(6, 6, 52, 52));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

struct Result
{
    const char *name;
    double firstRows;   // from the call to the first rows, ms
    double counted;     // from the call to the total, ms
    double longestWait; // event loop, ms
    int rows;
    int total;
};

std::vector<Result> g_results;

// Starts a query with a list view attached and waits for its first rows and its total; the
// clock starts after `prepare`.
void runQuery(const char *name, SearchableResourceModel &model, StallMonitor &monitor,
              const std::function<void()> &start, const std::function<void()> &prepare = {})
{
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setIconSize(QSize(64, 64));
    view.setUniformItemSizes(true);
    view.resize(420, 320);
    view.setModel(&model);
    view.show();
    QTest::qWait(50);
    if (prepare)
        prepare();
    monitor.reset();
    QElapsedTimer clock;
    clock.start();
    timedCall(start);
    waitFor([&model] { return model.rowCount() > 0 || (!model.isLoading()); });
    const double firstRows = clock.nsecsElapsed() / 1e6;
    waitFor([&model] { return model.total() >= 0; });
    const double counted = clock.nsecsElapsed() / 1e6;
    waitFor([&model] { return !model.isLoading(); });
    // Let the view fill its viewport page by page, as a user would see it.
    QTest::qWait(1500);
    g_results.push_back(
        {name, firstRows, counted, monitor.longestMilliseconds(), model.rowCount(), model.total()});
}

double deepPage(SearchableResourceModel &model, StallMonitor &monitor, int32_t categoryId,
                int offset)
{
    model.setMaxResults(offset);
    model.browseCategory(categoryId);
    waitFor([&model] { return !model.isLoading() && model.total() >= 0; });
    model.setMaxResults(5);
    monitor.reset();
    QElapsedTimer clock;
    clock.start();
    timedCall([&model] { model.fetchMore({}); });
    const int before = offset;
    waitFor([&model, before] { return model.rowCount() > before; });
    return clock.nsecsElapsed() / 1e6;
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bench_resources.db");
    if (!QFile::exists(path)) {
        std::printf("making %s ...\n", qPrintable(path));
        std::fflush(stdout);
        if (!BenchRepository::generate(QFile::encodeName(path).toStdString(), TagCount,
                                       thumbnailPng()))
            return 1;
    }
    pdrRepository *repository = RepositoryConnection::openVerified(path);
    if (!repository) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }

    StallMonitor monitor;
    SearchableResourceModel model;
    model.setRepository(repository);
    QTest::qWait(100);

    runQuery("search, all match", model, monitor,
             [&] { model.search(QString::fromLatin1(BenchRepository::wordInEveryDescription())); });
    runQuery("search, 200 match", model, monitor,
             [&] { model.search(QString::fromStdString(BenchRepository::nounFor(123))); });
    runQuery("browse category", model, monitor, [&] { model.browseCategory(7); });
    runQuery("browse tag", model, monitor, [&] { model.browseTag(4242); });
    // Typing quickly: each new search abandons the one before.
    runQuery("3 searches typed", model, monitor, [&] {
        model.search(QStringLiteral("draw"));
        model.search(QString::fromLatin1(BenchRepository::wordInEveryDescription()));
        model.search(QString::fromStdString(BenchRepository::nounFor(77)));
    });

    // A broad search shows its first rows and goes on counting 100,000 matches; a selective
    // search typed meanwhile must not wait for that count.
    runQuery(
        "search during count", model, monitor,
        [&] { model.search(QString::fromStdString(BenchRepository::nounFor(321))); },
        [&] {
            model.search(QString::fromLatin1(BenchRepository::wordInEveryDescription()));
            waitFor([&model] { return model.rowCount() > 0; });
            // The count has started by now; it takes about a second.
            QTest::qWait(100);
        });

    std::printf("\nresource list with an icon view attached (page size 5), milliseconds\n");
    std::printf("%-20s %12s %10s %14s %8s %8s\n", "query", "first rows", "counted", "longest wait",
                "rows", "total");
    for (const Result &result : g_results)
        std::printf("%-20s %12.1f %10.1f %14.1f %8d %8d\n", result.name, result.firstRows,
                    result.counted, result.longestWait, result.rows, result.total);

    std::printf("\npage of 5 in a category at offset:\n");
    for (int offset : {1000, 4500}) {
        const double first = deepPage(model, monitor, 3, offset);
        std::printf("  %5d: %7.1f ms until the rows, longest wait %5.1f ms\n", offset, first,
                    monitor.longestMilliseconds());
    }

    // Tags: the count on the GUI thread, then batches of 5 on the worker as the list scrolls.
    TagItemModel tags;
    std::vector<double> batches;
    QElapsedTimer clock;
    clock.start();
    timedCall([&] { tags.setRepository(repository); });
    const double countTime = clock.nsecsElapsed() / 1e6;
    QTest::qWait(50);
    monitor.reset();
    for (int batch = 0; batch < 100; ++batch) {
        clock.restart();
        timedCall([&] { tags.fetchMore({}); });
        waitFor([&tags] { return !tags.isLoading(); });
        batches.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(batches.begin(), batches.end());
    std::printf("\ntag list (%d tags): count %.1f ms; batch of 5 at offsets 0-500: median %.1f ms"
                " until the rows, longest %.1f ms; longest wait %.1f ms\n",
                tags.total(), countTime, batches[batches.size() / 2], batches.back(),
                monitor.longestMilliseconds());
    CategoryItemModel categories;
    clock.restart();
    categories.loadCategories(repository);
    std::printf("category tree: %.1f ms\n", clock.nsecsElapsed() / 1e6);

    // A thumbnail is checked on the worker and, when small, decoded again on the GUI thread as
    // its row is shown: one decode of a 64 x 64 PNG.
    const QByteArray png = QByteArray::fromStdString(thumbnailPng());
    std::vector<double> decodes;
    for (int i = 0; i < 500; ++i) {
        clock.restart();
        ThumbnailDecoder::decode(png);
        decodes.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(decodes.begin(), decodes.end());
    std::printf("thumbnail decode: median %.3f ms, longest %.3f ms\n", decodes[decodes.size() / 2],
                decodes.back());

    // Memory of loaded rows, icons made as a view would paint them.
    {
        SearchableResourceModel rows;
        rows.setRepository(repository);
        QTest::qWait(50);
        const size_t before = heapInUse();
        rows.setMaxResults(1000);
        rows.browseCategory(11);
        for (int page = 0; page < 5; ++page) {
            waitFor([&rows] { return !rows.isLoading(); });
            if (page < 4)
                rows.fetchMore({});
        }
        waitFor([&rows] { return rows.total() >= 0 && !rows.isLoading(); });
        const size_t loaded = heapInUse();
        for (int row = 0; row < rows.rowCount(); ++row)
            rows.index(row, 0).data(Qt::DecorationRole);
        const size_t shown = heapInUse();
        const double thousands = rows.rowCount() / 1000.0;
        std::printf("memory: %d rows loaded, %.1f KiB per 1,000 rows; after every row's icon was"
                    " shown (the model keeps the latest %d), %.1f KiB per 1,000 rows\n",
                    rows.rowCount(), double(loaded - before) / 1024.0 / thousands,
                    ResourceModel::IconCacheSize, double(shown - before) / 1024.0 / thousands);
        rows.setRepository(nullptr);
    }

    // The symbols browser: a broad keyword and Return.
    Config::instance().setResourceDB(path);
    {
        SymbolsBrowser browser;
        browser.resize(300, 600);
        browser.show();
        QTest::qWait(100);
        auto *search = browser.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        search->setText(QString::fromLatin1(BenchRepository::wordInEveryDescription()));
        monitor.reset();
        clock.restart();
        QTest::keyClick(search, Qt::Key_Return);
        auto *list = browser.findChild<QListView *>(QStringLiteral("lvSymbols"));
        waitFor([list] { return list->model()->rowCount() > 0; });
        const double first = clock.nsecsElapsed() / 1e6;
        QTest::qWait(2500);
        std::printf("symbols browser, broad keyword + Return: first symbols %.1f ms, longest"
                    " wait %.1f ms, %d symbols shown\n",
                    first, monitor.longestMilliseconds(), list->model()->rowCount());
    }
    std::printf("longest single model call made by the benchmark: %.1f ms\n", g_longestCall);

    model.setRepository(nullptr);
    pdrClose(repository);
    return 0;
}
