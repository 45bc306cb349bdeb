/*
 * Starts the application: the constructor sets its identity and icon, loads the settings, then
 * offers the command line to an instance that is already running. Only when that forward fails
 * does this process become the running instance. The running instance listens for later starts and
 * shows a splash screen while its main window is built. It then routes each requested poster file
 * to that window, whether the file comes from a later start or from its own first argument.
 */
#include "app/tessalyapp.h"

#include "app/config.h"
#include "app/mainwindow.h"

#include "platform/instanceclient.h"
#include "platform/instanceserver.h"

#include <QPainter>
#include <QSplashScreen>
#include <QTimer>

TessalyApp::TessalyApp(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Brantwell"));
    setApplicationName(QStringLiteral("Tessaly"));
    setApplicationVersion(QStringLiteral("1.0"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/resources/Tessaly.svg")));

    Config::instance().load();
    if (InstanceClient().forward(arguments()))
        return;
    startRunningInstance();
}

TessalyApp::~TessalyApp()
{
    // The name is freed first, so that a start during shutdown becomes an instance of its own.
    m_server.reset();
    // Without these explicit resets, reverse declaration order would destroy the window before the
    // server.
    m_mainWindow.reset();
}

void TessalyApp::startRunningInstance()
{
    m_server = std::make_unique<InstanceServer>();
    m_server->listen();
    m_isFirstInstance = true;

    showMainWindowWithSplash();
    // The window must already exist here, because it is the receiver of every forwarded file
    // request.
    connect(m_server.get(), &InstanceServer::posterFileRequested, m_mainWindow.get(),
            &MainWindow::openPosterFile);

    const QStringList arguments = this->arguments();
    // Index 0 is the program itself, so a start like "app file.poster" opens that file at once.
    if (arguments.size() > 1 && !arguments.at(1).isEmpty()) {
        m_mainWindow->openPosterFile(arguments.at(1));
    } else if (Config::instance().isSplashScreen()) {
        // Runs once the event loop has started, so the dialog opens over the shown window.
        QTimer::singleShot(0, m_mainWindow.get(), &MainWindow::on_actNew_triggered);
    }
}

void TessalyApp::showMainWindowWithSplash()
{
    QPixmap picture(QStringLiteral(":/resources/resources/Splash.png"));
    QSplashScreen splash(picture);
    splash.showMessage(tr("Brantwell Tessaly: posters and banners for the Vexa roll printer"),
                       Qt::AlignBottom | Qt::AlignLeft, Qt::black);
    splash.show();
    // The splash is painted before the main window is built, which may take a while.
    processEvents();

    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->show();
    // The splash closes once the window is shown; it is a local, so it is gone on return.
    splash.finish(m_mainWindow.get());
}
