#pragma once

#include "recovery/recoveryfolder.h"

#include <QHash>
#include <QObject>
#include <QTimer>

class DisplayViewTabWidget;
class QWidget;
class Tab;

// Keeps recovery copies of the modified posters of one window: every few minutes
// ("config/autosaveMinutes") each modified poster is written into the recovery folder, and the
// copy goes when the poster is saved, its tab closes or the program ends normally. At start it
// offers back what a crashed program left.
class AutoSaver : public QObject
{
    Q_OBJECT

public:
    AutoSaver(DisplayViewTabWidget *tabs, const QString &folder, QObject *parent = nullptr);
    ~AutoSaver() override;

    // The user folder's "Recovery" folder.
    static QString defaultFolder();

    RecoveryFolder &folder() { return m_folder; }
    QTimer *timer() { return &m_timer; }

    // Writes a copy of every modified poster, on the recovery folder's thread, and drops the
    // copies of saved ones.
    void saveModified();
    // Asks once, listing the posters left by programs that ended without removing them, whether
    // to restore them; restored posters open as modified tabs. Returns the tabs opened.
    QList<Tab *> offerRestore(QWidget *parent);
    // Removes every copy, as a normal exit does, once a copy being written is done.
    void release();

private:
    int keyOf(Tab *tab);
    void forget(QObject *tab);

    DisplayViewTabWidget *m_tabs;
    RecoveryFolder m_folder;
    QTimer m_timer;
    QHash<QObject *, int> m_keys;
    int m_nextKey = 1;
};
