#pragma once

#include "platform/dialogscript.h"
#include "print/spool/localprintsystem.h"
#include "print/spool/printfaults.h"
#include "print/spool/printjournal.h"

#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>

#include <memory>

class Tab;

// A machine without CUPS for one test: the emulated Vexa (spooling into a temporary folder), the
// PDF printer and an office printer with another driver, a journal in memory and a dialog script
// that answers every box.
class PrintFixture
{
public:
    PrintFixture();
    ~PrintFixture();

    LocalPrintSystem &system() { return *m_system; }
    PrintFaults &faults() { return m_system->faults(); }
    PrintJournal &journal() { return m_journal; }
    DialogScript &dialogs() { return m_dialogs; }
    QString spool() const { return m_folder.filePath(QStringLiteral("spool")); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    QList<QJsonObject> events(const QString &kind) const;

    // A poster in a tab with a few shapes spread over it.
    static std::unique_ptr<Tab> poster(const QSizeF &size, int orientation, double margin,
                                       double paperWidth, bool banner = false);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<LocalPrintSystem> m_system;
    PrintSystem *m_previousSystem = nullptr;
    PrintJournal m_journal;
    PrintJournal *m_previousJournal = nullptr;
    DialogScript m_dialogs;
};
