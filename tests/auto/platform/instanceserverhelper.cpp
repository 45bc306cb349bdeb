// Runs an InstanceServer under the per-user name until it is killed, and reports on its
// standard output when it listens and which poster files it is asked to open.
#include "platform/instanceserver.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InstanceServer server;
    if (!server.listen()) {
        std::printf("not listening: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &InstanceServer::posterFileRequested, [](const QString &path) {
        std::printf("requested %s\n", path.toLocal8Bit().constData());
        std::fflush(stdout);
    });
    std::printf("listening\n");
    std::fflush(stdout);
    return app.exec();
}
