#include "app/autosaver.h"

#include "app/config.h"
#include "app/displayviewtabwidget.h"
#include "app/posteroptionssettings.h"
#include "app/tab.h"

#include "document/canvasitem.h"
#include "document/scene.h"
#include "platform/dialogs.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

AutoSaver::AutoSaver(DisplayViewTabWidget *tabs, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_folder(folder)
{
    m_timer.setInterval(Config::instance().autosaveMinutes() * 60 * 1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        saveModified();
        // A changed setting takes effect from the next copy on.
        m_timer.setInterval(Config::instance().autosaveMinutes() * 60 * 1000);
    });
    m_timer.start();
}

AutoSaver::~AutoSaver()
{
    release();
}

QString AutoSaver::defaultFolder()
{
    return QDir(Folders::userFolder()).filePath(QStringLiteral("Recovery"));
}

int AutoSaver::keyOf(Tab *tab)
{
    auto found = m_keys.constFind(tab);
    if (found != m_keys.constEnd())
        return found.value();
    const int key = m_nextKey++;
    m_keys.insert(tab, key);
    connect(tab, &QObject::destroyed, this, &AutoSaver::forget);
    return key;
}

// A tab closed without saving takes its copy with it.
void AutoSaver::forget(QObject *tab)
{
    const auto found = m_keys.constFind(tab);
    if (found == m_keys.constEnd())
        return;
    m_folder.remove(found.value());
    m_keys.erase(found);
}

void AutoSaver::saveModified()
{
    for (int index = 0; index < m_tabs->count(); ++index) {
        Tab *tab = m_tabs->tabAt(index);
        if (!tab)
            continue;
        const int key = keyOf(tab);
        if (tab->isSaved() || tab->scene()->canvasItems().isEmpty()) {
            m_folder.remove(key);
            continue;
        }
        const RecoveryRecord record{
            tab->fileName(),
            m_tabs->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&")),
            QDateTime::currentDateTimeUtc()};
        // Only the poster's bytes are made here; the disk is left to the folder's thread, so
        // typing never waits for it. A copy that cannot be written is tried again next time;
        // the user's own file is never touched, so there is nothing to warn about while they
        // work.
        m_folder.writeInBackground(key, tab->scene(), record, PosterOptionsSettings::current());
    }
}

QList<Tab *> AutoSaver::offerRestore(QWidget *parent)
{
    QList<Tab *> opened;
    const QList<RecoveryFolder::Entry> entries = m_folder.takeOrphans();
    if (entries.isEmpty())
        return opened;
    QStringList lines;
    const QLocale locale;
    for (const RecoveryFolder::Entry &entry : entries) {
        const QString name
            = entry.record.fileName.isEmpty() ? entry.record.title : entry.record.fileName;
        lines.append(tr("%1 (%2)").arg(
            name, locale.toString(entry.record.written.toLocalTime(), QLocale::ShortFormat)));
    }
    const auto answer = Dialogs::question(
        parent, tr("Recover Posters"),
        tr("Tessaly ended without saving these posters:\n\n%1\n\nDo you want to restore them?")
            .arg(lines.join(u'\n')),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    QList<RecoveryFolder::Entry> done;
    for (const RecoveryFolder::Entry &entry : entries) {
        if (answer == QMessageBox::Yes) {
            Tab *tab = m_tabs->openRecovered(entry.posterPath, entry.record.fileName,
                                             entry.record.title);
            if (!tab)
                continue; // the copy stays for a later start
            opened.append(tab);
        }
        done.append(entry);
    }
    m_folder.discard(done);
    return opened;
}

void AutoSaver::release()
{
    m_timer.stop();
    m_folder.release();
}
