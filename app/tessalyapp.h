#pragma once

#include <QApplication>

#include <memory>

class InstanceServer;
class MainWindow;

// The application object. Its constructor performs the whole start-up: it loads the settings,
// hands the command line to an instance that is already running (and then leaves
// isFirstInstance false), or becomes the running instance with its splash screen and main
// window.
class TessalyApp : public QApplication
{
    Q_OBJECT
    Q_PROPERTY(bool isFirstInstance READ isFirstInstance)

public:
    TessalyApp(int &argc, char **argv);
    ~TessalyApp() override;

    bool isFirstInstance() const { return m_isFirstInstance; }
    MainWindow *mainWindow() const { return m_mainWindow.get(); }

private:
    void startRunningInstance();
    void showMainWindowWithSplash();

    bool m_isFirstInstance = false;
    std::unique_ptr<InstanceServer> m_server;
    std::unique_ptr<MainWindow> m_mainWindow;
};
