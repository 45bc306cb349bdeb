// Prints a CSV or workbook file as the program's table models show it: the header texts, then
// one line per row with the cells separated by tabs.
#include "data/csv/csvtablemodel.h"
#include "data/tables/xltablemodel.h"
#include "data/workbook/filebook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

// Command-line settings: sheet stays -1 unless --sheet gives an index, and path stays empty until
// a non-option argument is seen.
struct Options
{
    QString path;
    bool listSheets = false;
    int sheet = -1;
};

void printError(const QString &text)
{
    std::fprintf(stderr, "tessaly-table: %s\n", qUtf8Printable(text));
}

void printLine(const QString &line)
{
    // The text and its newline go out as UTF-8 bytes through fwrite, with no conversion by the C
    // library.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Backslashes, tabs and line feeds inside a cell are written as \\, \t and \n, so every row
// stays one line and every cell one field.
QString escaped(const QString &text)
{
    const auto special = [](QChar c) {
        return c == u'\\' || c == u'\t' || c == u'\n';
    };
    // Text with none of the three characters is returned unchanged; otherwise each one is
    // expanded, so a, tab, b becomes a, backslash, t, b.
    if (std::none_of(text.cbegin(), text.cend(), special))
        return text;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            result += QLatin1String("\\\\");
        else if (c == u'\t')
            result += QLatin1String("\\t");
        else if (c == u'\n')
            result += QLatin1String("\\n");
        else
            result += c;
    }
    return result;
}

bool parseOptions(const QStringList &arguments, Options *options)
{
    // Index 0 is the program name, so scanning starts at 1. A later --sheet replaces an earlier
    // one, and a --sheet given as the last argument falls to the next branch and is rejected as an
    // unknown option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--sheets") {
            options->listSheets = true;
        } else if (argument == u"--sheet" && i + 1 < arguments.size()) {
            bool ok = false;
            options->sheet = arguments.at(++i).toInt(&ok);
            if (!ok || options->sheet < 0)
                return false;
        } else if (argument.startsWith(u'-') || !options->path.isEmpty()) {
            return false;
        } else {
            options->path = argument;
        }
    }
    // A path is required, and listing the sheets cannot be combined with choosing one.
    return !options->path.isEmpty() && !(options->listSheets && options->sheet >= 0);
}

void printTable(const QAbstractItemModel &model)
{
    QStringList cells;
    // The header line is printed even when the model has no rows, and every line has exactly
    // columnCount fields.
    for (int column = 0; column < model.columnCount(); ++column)
        cells.append(escaped(model.headerData(column, Qt::Horizontal).toString()));
    printLine(cells.join(u'\t'));
    for (int row = 0; row < model.rowCount(); ++row) {
        cells.clear();
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(escaped(model.index(row, column).data().toString()));
        printLine(cells.join(u'\t'));
    }
}

int showCsv(const Options &options)
{
    // A CSV has no named sheets, so --sheets prints nothing and succeeds; --sheet 0 names its only
    // sheet and is accepted.
    if (options.listSheets)
        return 0;
    if (options.sheet > 0) {
        printError(QStringLiteral("a CSV file has only one sheet"));
        return 1;
    }
    CsvTableModel model;
    if (!model.open(options.path)) {
        printError(model.errorString());
        return 1;
    }
    printTable(model);
    // A row that could not be read is reported after the rows that could.
    if (!model.errorString().isEmpty()) {
        printError(model.errorString());
        return 1;
    }
    return 0;
}

int showWorkbook(const Options &options)
{
    // The suffix test ignores case: Data.XLSX gets the xlsx reader, and any other suffix gets the
    // other one.
    const bool xlsx = QFileInfo(options.path).suffix().compare(u"xlsx", Qt::CaseInsensitive) == 0;
    XlTableModel model(xlsx);
    if (!model.open(options.path)) {
        printError(QStringLiteral("%1: %2").arg(options.path, model.errorString()));
        return 1;
    }
    if (options.listSheets) {
        for (const QString &name : model.sheetNames())
            printLine(escaped(name));
        return 0;
    }
    // Without --sheet, the table shown is whichever sheet the model selected when it opened.
    if (options.sheet >= 0 && !model.selectSheetAt(options.sheet)) {
        printError(QStringLiteral("the workbook has no sheet %1").arg(options.sheet));
        return 1;
    }
    printTable(model);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The exit status is 2 for a bad command line, 1 for any file or read error, and 0 otherwise.
    QCoreApplication application(argc, argv);
    Options options;
    if (!parseOptions(application.arguments(), &options)) {
        std::fprintf(stderr, "usage: tessaly-table FILE [--sheet INDEX]\n"
                             "       tessaly-table --sheets FILE\n");
        return 2;
    }
    // The file is opened only so looksLikeWorkbook can inspect it, and it is closed before the
    // chosen model opens the path again by itself.
    QFile file(options.path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("%1: %2").arg(options.path, file.errorString()));
        return 1;
    }
    const bool workbook = Workbook::FileBook::looksLikeWorkbook(&file);
    file.close();
    return workbook ? showWorkbook(options) : showCsv(options);
}
