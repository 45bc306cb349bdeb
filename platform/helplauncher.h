#pragma once

#include <QString>

class QProcess;
class QWidget;

// Starts the help viewer on the program's help collection and sends it commands. The viewer
// reads its commands line by line on its standard input. Deleting the launcher stops a viewer
// it started.
class HelpLauncher
{
public:
    explicit HelpLauncher(const QString &collectionFileName);
    ~HelpLauncher();
    HelpLauncher(const HelpLauncher &) = delete;
    HelpLauncher &operator=(const HelpLauncher &) = delete;

    // Starts the viewer unless it runs already. Shows "Unable to launch help." and returns
    // false when it cannot be started.
    bool launch(QWidget *parent);
    // Sends one command, such as "show contents"; the line feed is added here.
    void sendCommand(const QString &command);

    QString collectionPath() const;
    static QString viewerProgram();

private:
    QString m_collectionFileName;
    QProcess *m_process = nullptr;
};
