/*
 * Picks the Qt application class from the first argument, then hands the remaining arguments to
 * the matching Commands function; an unknown or missing command prints the usage and exits with 2.
 */
#include "commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

int main(int argc, char **argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Rendering thumbnails needs the GUI side of Qt but never a screen.
    std::unique_ptr<QCoreApplication> application;
    if (command == QLatin1String("import")) {
        // The offscreen platform is set only when the user has not chosen one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Drops the program name and the command, so each command sees only its own arguments.
    QStringList arguments = application->arguments().mid(2);

    if (command == QLatin1String("create"))
        return Commands::create(arguments);
    if (command == QLatin1String("import"))
        return Commands::import(arguments);
    if (command == QLatin1String("list"))
        return Commands::list(arguments);
    if (command == QLatin1String("search"))
        return Commands::search(arguments);
    if (command == QLatin1String("show"))
        return Commands::show(arguments);
    if (command == QLatin1String("export"))
        return Commands::exportResource(arguments);
    if (command == QLatin1String("remove"))
        return Commands::remove(arguments);
    return Commands::usage();
}
