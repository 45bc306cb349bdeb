// rollchip-decode: decodes the tag text of a supply roll and prints every field, the CRC check
// and the driver setting that suits the roll with a given ribbon and battery state.
#include "tagdecoder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

namespace {

// Wrong usage exits with 2, and a text the decoder rejects exits with 1.
enum ExitCode { Success = 0, DecodeFailed = 1, UsageError = 2 };

void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Decodes the tag of a supply roll: 16 hexadecimal digits, or 18 for a trim "
                       "text with its three-digit header."));
    parser.addHelpOption();
    // Both value options have defaults, Petro and 0, so they may be left out; the ribbon help
    // lists whatever names the library reports.
    parser.addOptions({
        {QStringLiteral("ribbon"),
         QStringLiteral("The ribbon in use: %1.")
             .arg(TagDecoder::ribbonNames().join(QLatin1String(", "))),
         QStringLiteral("name"), QStringLiteral("Petro")},
        {QStringLiteral("battery"), QStringLiteral("The battery state, 0 or 1."),
         QStringLiteral("state"), QStringLiteral("0")},
        {QStringLiteral("json"), QStringLiteral("Print JSON instead of a table.")},
    });
    parser.addPositionalArgument(QStringLiteral("text"), QStringLiteral("The tag or trim text."));
}

int fail(const QString &message, int exitCode)
{
    QTextStream(stderr) << "rollchip-decode: " << message << '\n';
    return exitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rollchip-decode"));

    QCommandLineParser parser;
    addOptions(parser);
    // process handles --help itself and ends the program on an unknown option, so only the operand
    // count is checked below.
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("give exactly one tag or trim text (see --help)"), UsageError);

    bool batteryIsNumber = false;
    TagDecoder::Request request;
    // toLatin1 turns characters outside Latin-1 into question marks, which the decoder's hex check
    // then rejects.
    request.text = parser.positionalArguments().constFirst().toLatin1();
    request.ribbon = parser.value(QStringLiteral("ribbon")).toLatin1();
    // Only that the value is a number is checked here; the 0 or 1 range is checked by the decoder,
    // so an out-of-range state exits with 1, not 2.
    request.batteryState = parser.value(QStringLiteral("battery")).toInt(&batteryIsNumber);
    if (!batteryIsNumber)
        return fail(QStringLiteral("the battery state is 0 or 1"), UsageError);

    TagDecoder decoder;
    const std::optional<TagReport> report = decoder.decode(request);
    if (!report)
        return fail(decoder.errorString(), DecodeFailed);

    QTextStream out(stdout);
    // JSON is written indented; without --json the fixed-width table is printed.
    if (parser.isSet(QStringLiteral("json")))
        out << QJsonDocument(report->toJson()).toJson(QJsonDocument::Indented);
    else
        out << report->toTable();
    return Success;
}
