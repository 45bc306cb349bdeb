#pragma once

#include <QCoreApplication>
#include <QList>
#include <QRectF>
#include <QTransform>

class PosterRenderer;
class PrintProgress;
class Printer;
class QIODevice;
class QImage;
class Scene;
class Tab;
class QWidget;

// Prints the poster of one tab: scaled onto a letter sheet on any printer but the Vexa, and at
// full size on the Vexa as one sheet, with a cut line, in roll-wide strips or as a banner. Each
// section along the feed is one job of one page, rendered and sent in bands of bounded size, so
// no whole section is ever held in memory.
class PosterPrinter
{
    Q_DECLARE_TR_FUNCTIONS(PosterPrinter)

public:
    // One page: its size in device pixels after any turn, and where the poster lands on it.
    struct PageLayout
    {
        int width = 0;
        int height = 0;
        QRectF source;
        // Where the source lands in the image before any turn, and the turn onto the page.
        QRectF imageTarget;
        QTransform imageToPage;
        int cutLine = 0;
        bool rotated = false;
    };

    // One job: a section of a strip of a copy.
    struct Job
    {
        QRectF target;
        QRectF source;
        int cutLine = 0;
        bool rotated = false;
        bool more = false;
        int copy = 0;
        int strip = 0;
        int section = 0;
    };

    // The largest band, in bytes, rendered and handed to the device at a time.
    static constexpr qint64 bandBudgetBytes = 48 * 1024 * 1024;

    PosterPrinter(Printer *printer, Tab *tab, QWidget *parent);

    void setProgress(PrintProgress *progress) { m_progress = progress; }
    // Where the records of a Vexa print to file go; without it they replace the printer's output
    // file once every section has printed.
    void setRecordCollection(QIODevice *collection) { m_collection = collection; }
    // Caps the band height in rows below what the budget allows (tests show that bands do not
    // change the page).
    void setBandRowLimit(int rows) { m_bandRowLimit = rows; }

    bool print();

    static PageLayout layoutPage(const QRectF &target, const QRectF &source, int cutLine,
                                 bool rotated, double kx, double ky);
    static int bandRows(int pageWidth, int maxChunkLength);
    // Renders rows [y, y + band height) of the page: white, the poster's items, the cut line.
    static void renderBand(const PosterRenderer &renderer, const PageLayout &page, int y,
                           QImage &band);

private:
    bool printScaled(QList<Job> &jobs);
    bool planVexa(QList<Job> &jobs);
    void printSegments(QList<Job> &jobs, const QRectF &target, const QRectF &source, int cutLine,
                       bool rotated, int strip) const;
    bool runJobs(const QList<Job> &jobs);
    bool renderSegment(const Job &job);
    bool sendImage(const Job &job, const PageLayout &page, const QString &outputFile);
    bool failed(const QString &call, const QString &reason);
    int totalBands(const QList<Job> &jobs) const;
    bool isPrintingToFile() const;

    Printer *m_printer;
    Tab *m_tab;
    Scene *m_scene;
    QWidget *m_parent;
    PrintProgress *m_progress = nullptr;
    QIODevice *m_collection = nullptr;
    int m_bandRowLimit = 0;
    double m_kx = 300.0 / 25.4;
    double m_ky = 300.0 / 25.4;
    bool m_cancelled = false;
    QString m_jobFolder;
    QIODevice *m_records = nullptr;
    const PosterRenderer *m_renderer = nullptr;
};

// The whole print of a tab's poster on `printer`; false when refused, cancelled or failed.
bool printPoster(Printer *printer, Tab *tab, QWidget *parent, PrintProgress *progress = nullptr,
                 QIODevice *recordCollection = nullptr);
