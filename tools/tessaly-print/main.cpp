// Prints a poster file through the program's own print pipeline, without a display:
//
//     tessaly-print [--list] [--printer NAME] [--copies N] [--banner] [--no] [--to-file FILE]
//                   [--vff FILE] [--journal FILE] [--spool DIR] POSTER
//
// --list prints one line per printer: name, TAB, driver name, TAB, "default" or nothing.
// Without --printer the default printer is used. --banner prints the poster as a banner.
// Every question is answered Yes, OK or Print, or with --no No or Cancel. --to-file prints to
// FILE as the setup dialog's print to file does; --vff exports a VFF file instead of printing,
// taking the suggested names, and prints "wrote PATH". --journal writes the print journal to
// FILE; --spool is where the emulated Vexa writes its jobs (default: the user folder's Spool/).
// Exit status: 0 everything asked was printed or exported, 1 refused or failed (the boxes' texts
// on standard error), 2 wrong usage.
#include "app/config.h"
#include "app/tab.h"
#include "platform/dialogscript.h"
#include "platform/folders.h"
#include "print/printcommands.h"
#include "print/printer.h"
#include "print/spool/localprintsystem.h"
#include "print/spool/printjournal.h"

#include "commandline.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

constexpr int usageError = 2;
constexpr int printError = 1;

struct Options
{
    bool list = false;
    bool banner = false;
    bool refuse = false;
    int copies = 1;
    QString printer;
    QString toFile;
    QString vff;
    QString journal;
    QString spool;
    QString poster;
};

int usage()
{
    std::fputs(
        "usage: tessaly-print [--list] [--printer NAME] [--copies N] [--banner] [--no]\n"
        "                     [--to-file FILE] [--vff FILE] [--journal FILE] [--spool DIR] POSTER\n"
        "  --list          list the printers: name, driver, \"default\"\n"
        "  --printer NAME  print on NAME instead of the default printer\n"
        "  --copies N      print N copies (1 to 999)\n"
        "  --banner        print the poster as a banner\n"
        "  --no            answer every question No or Cancel (default: Yes, OK or Print)\n"
        "  --to-file FILE  print into FILE instead of on the printer\n"
        "  --vff FILE      export a VFF file instead of printing\n"
        "  --journal FILE  write the print journal to FILE\n"
        "  --spool DIR     where the emulated Vexa writes its jobs\n",
        stderr);
    return usageError;
}

void printErrorText(const QString &text)
{
    std::fprintf(stderr, "tessaly-print: %s\n", qUtf8Printable(text));
}

// Stores an option's value; false for an unknown option or a missing or unusable value.
bool takeOption(Options &options, const QString &option, const CommandLine::ValueReader &value)
{
    if (option == u"--list" || option == u"--banner" || option == u"--no") {
        bool &flag = option == u"--list"     ? options.list
                     : option == u"--banner" ? options.banner
                                             : options.refuse;
        flag = true;
        return true;
    }
    if (option == u"--copies") {
        const std::optional<QString> given = value();
        bool ok = false;
        options.copies = given ? given->toInt(&ok) : 0;
        return ok && options.copies >= 1 && options.copies <= 999;
    }
    QString *target = option == u"--printer"   ? &options.printer
                      : option == u"--to-file" ? &options.toFile
                      : option == u"--vff"     ? &options.vff
                      : option == u"--journal" ? &options.journal
                      : option == u"--spool"   ? &options.spool
                                               : nullptr;
    const std::optional<QString> given = target ? value() : std::nullopt;
    if (!given || given->isEmpty())
        return false;
    *target = *given;
    return true;
}

std::optional<Options> parseOptions(const QStringList &arguments)
{
    Options options;
    const std::optional<QStringList> paths = CommandLine::operands(
        arguments, [&options](const QString &option, const CommandLine::ValueReader &value) {
            return takeOption(options, option, value);
        });
    if (!paths)
        return std::nullopt;
    if (options.list && paths->isEmpty())
        return options;
    if (paths->size() != 1 || (!options.toFile.isEmpty() && !options.vff.isEmpty()))
        return std::nullopt;
    options.poster = paths->first();
    return options;
}

void listPrinters(PrintSystem &system)
{
    const QList<PrinterEntry> printers = system.printers();
    const QString defaultName = system.defaultPrinterName();
    for (const PrinterEntry &printer : printers) {
        std::printf("%s\t%s\t%s\n", qUtf8Printable(printer.name),
                    qUtf8Printable(printer.driverName),
                    printer.name == defaultName ? "default" : "");
    }
}

// The boxes that explain a refusal or a failure.
void reportBoxes(const DialogScript &script)
{
    bool reported = false;
    for (const DialogScript::Request &request : script.requests()) {
        if (request.kind == Dialogs::Kind::Warning || request.kind == Dialogs::Kind::Critical
            || request.kind == Dialogs::Kind::Question) {
            printErrorText(request.text);
            reported = true;
        }
    }
    if (!reported)
        printErrorText(QCoreApplication::translate("tessaly-print", "nothing was printed"));
}

int run(const Options &options)
{
    Config::instance().load();
    LocalPrintSystem::Options systemOptions;
    systemOptions.spoolFolder = options.spool.isEmpty()
                                    ? LocalPrintSystem::defaultSpoolFolder(Folders::userFolder())
                                    : options.spool;
    LocalPrintSystem system(systemOptions);
    PrintSystem::install(&system);
    if (options.list) {
        listPrinters(system);
        if (options.poster.isEmpty())
            return 0;
    }

    PrintJournal journal;
    if (!options.journal.isEmpty()) {
        QString error;
        if (!journal.openFile(options.journal, &error)) {
            printErrorText(QStringLiteral("%1: %2").arg(options.journal, error));
            return printError;
        }
        PrintJournal::install(&journal);
    }

    DialogScript script;
    script.setPolicy(options.refuse ? DialogScript::Policy::Refuse : DialogScript::Policy::Accept);

    Tab tab(QSizeF(0, 0), 0, std::nullopt, 0.0);
    if (!tab.load(options.poster)) {
        printErrorText(tab.errorString());
        return printError;
    }
    tab.setBanner(options.banner);

    std::unique_ptr<Printer> printer;
    if (!options.printer.isEmpty()) {
        printer = std::make_unique<Printer>(options.printer, nullptr);
        if (!printer->connection()) {
            reportBoxes(script);
            return printError;
        }
    }
    bool done = false;
    if (!options.vff.isEmpty()) {
        script.queueFileName(QFileInfo(options.vff).absoluteFilePath());
        QString written;
        done = PrintCommands::exportToVff(printer, nullptr, &tab, nullptr, &written);
        if (done)
            std::printf("wrote %s\n", qUtf8Printable(written));
    } else {
        if (!PrintCommands::ensurePrinter(printer, nullptr, &tab)) {
            printErrorText(QCoreApplication::translate("tessaly-print", "there is no printer"));
            return printError;
        }
        printer->setCopies(options.copies);
        if (!options.toFile.isEmpty())
            printer->setOutputFileName(QFileInfo(options.toFile).absoluteFilePath());
        done = PrintCommands::print(printer, nullptr, &tab, false, nullptr);
    }
    if (!done) {
        reportBoxes(script);
        return printError;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<Options> options = parseOptions(CommandLine::arguments(argc, argv));
    if (!options)
        return usage();
    CommandLine::chooseHeadlessPlatform();
    QApplication application(argc, argv);
    return run(*options);
}
