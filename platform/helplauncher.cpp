/*
 * Finds Qt's help viewer, starts it as a child process on the collection in the program data
 * folder's help subfolder, and writes commands to its standard input. The QProcess is created on
 * the first launch and then reused. While the viewer runs, launch returns true without starting
 * another, and sendCommand does nothing unless the viewer runs. The destructor asks a running
 * viewer to terminate, kills it after three seconds, then deletes the process.
 */
#include "platform/helplauncher.h"

#include "platform/dialogs.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>

HelpLauncher::HelpLauncher(const QString &collectionFileName)
    : m_collectionFileName(collectionFileName)
{}

HelpLauncher::~HelpLauncher()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000))
            m_process->kill();
    }
    delete m_process;
}

QString HelpLauncher::viewerProgram()
{
    // Qt's own viewer is not on the search path on every system; its binaries folder has it.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("assistant"));
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(QStringLiteral("assistant"),
                                          {QLibraryInfo::path(QLibraryInfo::BinariesPath)});
}

QString HelpLauncher::collectionPath() const
{
    return Folders::programDataFolder() + QStringLiteral("help/") + m_collectionFileName;
}

bool HelpLauncher::launch(QWidget *parent)
{
    // The process is created on the first launch only, so a launcher that never launched owns none
    // and the destructor deletes a null pointer.
    if (!m_process)
        m_process = new QProcess;
    if (m_process->state() == QProcess::Running)
        return true;

    const QString program = viewerProgram();
    // The viewer and the collection file must both exist. Otherwise, or when the process has not
    // started within 30 seconds, the error dialog is shown and false returned.
    if (!program.isEmpty() && QFileInfo::exists(collectionPath())) {
        m_process->start(program,
                         {QStringLiteral("-collectionFile"), collectionPath(),
                          QStringLiteral("-enableRemoteControl")},
                         QIODevice::ReadWrite);
        if (m_process->waitForStarted(30000))
            return true;
    }
    Dialogs::critical(parent, QCoreApplication::translate("HelpLauncher", "Design Software Help"),
                      QCoreApplication::translate("HelpLauncher", "Unable to launch help."));
    return false;
}

void HelpLauncher::sendCommand(const QString &command)
{
    if (m_process && m_process->state() == QProcess::Running)
        m_process->write(command.toUtf8() + '\n');
}
