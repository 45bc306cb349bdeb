// Renders a poster file to a PNG image, a PDF document or an SVG drawing exactly as the program
// prints it, without a display:
//
//     tessaly-render [--dpi N] POSTER OUTPUT
//
// The format follows OUTPUT's extension (.png, .pdf, .svg in any letter case); N, from 1 to 1200
// (default 100), is the PNG's resolution. Exit status: 0 written, 1 the poster could not be
// read or the output not written (no output file is left), 2 wrong usage.
#include "app/config.h"
#include "document/file/posterreader.h"
#include "document/scene.h"
#include "export/posterexporter.h"
#include "items/itemfactory.h"

#include "commandline.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr int usageError = 2;
constexpr int renderError = 1;
constexpr int defaultDotsPerInch = 100;
constexpr int maximumDotsPerInch = 1200;

struct Options
{
    int dotsPerInch = defaultDotsPerInch;
    QString poster;
    QString output;
    PosterExporter::Format format = PosterExporter::Format::Png;
};

int usage()
{
    std::fputs("usage: tessaly-render [--dpi N] POSTER OUTPUT\n"
               "  Renders POSTER as it prints, to OUTPUT ending in .png, .pdf or .svg.\n"
               "  --dpi N  resolution of a PNG, 1 to 1200 dots per inch (default 100)\n",
               stderr);
    return usageError;
}

void printError(const QString &text)
{
    std::fprintf(stderr, "tessaly-render: %s\n", qUtf8Printable(text));
}

std::optional<Options> parseOptions(const QStringList &arguments)
{
    Options options;
    const auto handleOption
        = [&options](const QString &option, const CommandLine::ValueReader &value) {
              if (option != u"--dpi")
                  return false;
              const std::optional<QString> given = value();
              bool ok = false;
              options.dotsPerInch = given ? given->toInt(&ok) : 0;
              return ok && options.dotsPerInch >= 1 && options.dotsPerInch <= maximumDotsPerInch;
          };
    const std::optional<QStringList> paths = CommandLine::operands(arguments, handleOption);
    if (!paths || paths->size() != 2)
        return std::nullopt;
    options.poster = paths->at(0);
    options.output = paths->at(1);
    const std::optional<PosterExporter::Format> format
        = PosterExporter::formatForPath(options.output);
    if (!format)
        return std::nullopt;
    options.format = *format;
    return options;
}

int render(const Options &options)
{
    Config::instance().setDefaults();
    Scene scene;
    QFile file(options.poster);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QCoreApplication::translate("Tab", "Could not open file \"%1\" (%2).")
                       .arg(options.poster, file.errorString()));
        return renderError;
    }
    PosterReader reader(&scene, &createItem);
    if (!reader.read(&file)) {
        printError(reader.errorString());
        return renderError;
    }
    PosterExporter exporter(&scene);
    exporter.setDotsPerInch(options.dotsPerInch);
    if (!exporter.exportTo(options.output, options.format)) {
        printError(exporter.errorString());
        return renderError;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The arguments are checked before Qt starts, so that wrong usage never needs a platform.
    const std::optional<Options> options = parseOptions(CommandLine::arguments(argc, argv));
    if (!options)
        return usage();
    CommandLine::chooseHeadlessPlatform();
    QApplication application(argc, argv);
    return render(*options);
}
