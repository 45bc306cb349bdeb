/*
 * Sets up one test's print environment and takes it down again. The constructor resets the
 * configuration and builds a local print system that spools into the fixture's temporary folder,
 * with a non-default Office printer added. It installs that system and the in-memory journal in
 * place of whatever was installed, and the destructor puts the earlier ones back. events reads the
 * journal back as JSON, and poster builds a tab with shapes to print.
 */
#include "printfixture.h"

#include "app/config.h"
#include "app/tab.h"
#include "document/scene.h"

#include <QGraphicsEllipseItem>
#include <QJsonDocument>
#include <QPen>

PrintFixture::PrintFixture()
{
    Config::instance().setDefaults();
    LocalPrintSystem::Options options;
    options.useCups = false;
    options.spoolFolder = spool();
    options.extraPrinters = {{QStringLiteral("Office"), QStringLiteral("Generic Laser"), false}};
    m_system = std::make_unique<LocalPrintSystem>(options);
    m_previousSystem = PrintSystem::install(m_system.get());
    m_previousJournal = PrintJournal::install(&m_journal);
}

PrintFixture::~PrintFixture()
{
    // Restored in the reverse order of installation, and before m_system is destroyed, so no
    // installed pointer outlives its object.
    PrintJournal::install(m_previousJournal);
    PrintSystem::install(m_previousSystem);
}

QList<QJsonObject> PrintFixture::events(const QString &kind) const
{
    QList<QJsonObject> found;
    const QStringList lines = m_journal.lines();
    for (const QString &line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        if (object.value(QStringLiteral("event")).toString() == kind)
            found.append(object);
    }
    return found;
}

std::unique_ptr<Tab> PrintFixture::poster(const QSizeF &size, int orientation, double margin,
                                          double paperWidth, bool banner)
{
    auto tab = std::make_unique<Tab>(size, orientation, QMarginsF(margin, margin, margin, margin),
                                     paperWidth);
    tab->setBanner(banner);
    Scene *scene = tab->scene();
    // Black, grey and coloured shapes, some across section and band edges.
    auto *frame = scene->addRect(QRectF(margin + 5, margin + 5, size.width() - 2 * margin - 10,
                                        size.height() - 2 * margin - 10),
                                 QPen(Qt::black, 3));
    frame->setZValue(1);
    for (int i = 0; i < 6; ++i) {
        // The boxes step diagonally across the area inside the margins, so some cross section and
        // strip edges; for a 17 x 22 in poster with a 25.4 mm margin the x step is (431.8 - 50.8 -
        // 60) / 6 = 53.5 mm.
        const QRectF box(margin + 20 + i * (size.width() - 2 * margin - 60) / 6,
                         margin + 30 + i * (size.height() - 2 * margin - 80) / 6, 40, 50);
        auto *ellipse
            = scene->addEllipse(box, QPen(Qt::NoPen), QColor::fromHsv(i * 50, 200, 50 + i * 30));
        ellipse->setZValue(2);
    }
    return tab;
}
