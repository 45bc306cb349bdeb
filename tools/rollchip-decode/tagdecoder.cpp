/*
 * Checks a request, has the library parse the text into its own global state, then reads every
 * field back through the library's getters into a TagReport. decode runs checkRequest, picks
 * initTrimSupply for 18 digits or initSupply for 16, turns any result other than ROLLCHIP_OK into
 * a message, and only then calls collectReport, which reads the state that call left behind. Both
 * library phases run under a StandardOutputSilencer. m_errorString is cleared at each decode and
 * holds the reason for the latest failure.
 */
#include "tagdecoder.h"

#include "standardoutputsilencer.h"

#include <rollchip.h>

#include <cctype>

namespace {

constexpr int TagDigits = 16;
constexpr int TrimDigits = 18;

// Empty text passes, but checkRequest tests the length first; the unsigned char cast keeps
// std::isxdigit defined for bytes above 127.
bool isHexText(const QByteArray &text)
{
    for (const char character : text) {
        if (!std::isxdigit(static_cast<unsigned char>(character)))
            return false;
    }
    return true;
}

// Unknown result codes are not lost: the default branch puts the number itself into the message.
QString resultText(int result)
{
    switch (result) {
    case ROLLCHIP_ERROR_NULL_TEXT:
        return QStringLiteral("no text given");
    case ROLLCHIP_ERROR_LENGTH:
        return QStringLiteral("the text has the wrong length");
    case ROLLCHIP_ERROR_CHARACTER:
        return QStringLiteral("the text holds a character that is not a hexadecimal digit");
    case ROLLCHIP_ERROR_HEADER:
        return QStringLiteral("the trim header is not three hexadecimal digits");
    case ROLLCHIP_ERROR_CRC:
        return QStringLiteral("the CRC check failed");
    default:
        return QStringLiteral("decoding failed (%1)").arg(result);
    }
}

// Builds one report row; name stays empty for fields without a textual name, and both the table
// and the JSON then leave it out.
TagReport::Field field(const char *key, const char *label, int value, const QString &name = {})
{
    return {QString::fromLatin1(key), QString::fromLatin1(label), value, name};
}

} // namespace

QStringList TagDecoder::ribbonNames()
{
    // The library gives the ribbons as one comma-separated string; each piece is a name that
    // checkRequest compares exactly.
    return QString::fromLatin1(getRibbonStr()).split(QLatin1Char(','));
}

std::optional<TagReport> TagDecoder::decode(const Request &request)
{
    m_errorString.clear();
    if (!checkRequest(request))
        return std::nullopt;
    // After checkRequest the length is 16 or 18, so any text not 18 long is a plain tag.
    const bool trim = request.text.size() == TrimDigits;
    int result;
    {
        // The silencer's scope ends with the init call, so descriptor 1 is restored before decode
        // returns on failure; collectReport silences its own calls separately.
        StandardOutputSilencer silencer;
        result = trim ? initTrimSupply(request.text.constData(), int(request.text.size()))
                      : initSupply(request.text.constData(), int(request.text.size()));
    }
    if (result != ROLLCHIP_OK) {
        m_errorString = resultText(result);
        return std::nullopt;
    }
    return collectReport(request, trim);
}

bool TagDecoder::checkRequest(const Request &request)
{
    // Checked here so the library only sees texts of a known kind; the message gives the count
    // found, for example "got 15 characters".
    if (request.text.size() != TagDigits && request.text.size() != TrimDigits) {
        m_errorString = QStringLiteral("expected 16 hexadecimal digits (a tag) or 18 (a trim "
                                       "text), got %1 characters")
                            .arg(request.text.size());
        return false;
    }
    if (!isHexText(request.text)) {
        m_errorString = resultText(ROLLCHIP_ERROR_CHARACTER);
        return false;
    }
    // The ribbon must match one of ribbonNames() letter for letter, because QStringList::contains
    // is case-sensitive by default.
    if (!ribbonNames().contains(QString::fromLatin1(request.ribbon))) {
        m_errorString = QStringLiteral("unknown ribbon \"%1\"; the ribbons are: %2")
                            .arg(QString::fromLatin1(request.ribbon),
                                 ribbonNames().join(QLatin1String(", ")));
        return false;
    }
    if (request.batteryState != 0 && request.batteryState != 1) {
        m_errorString = QStringLiteral("the battery state is 0 or 1");
        return false;
    }
    return true;
}

TagReport TagDecoder::collectReport(const Request &request, bool trim) const
{
    // Ribbon and battery state are handed to the library before any getter runs, so the driver
    // setting read at the end is read with them already in place.
    StandardOutputSilencer silencer;
    setRibbonStr(request.ribbon.constData());
    setBatteryState(request.batteryState);

    // Each name lies in the library's shared buffer until the next text call, so copy it at once.
    const QString color = QString::fromLatin1(getColorStr());
    const QString format = QString::fromLatin1(getFormatStr());
    const QString material = QString::fromLatin1(getMaterialTypeStr());
    const QString secondaryColor = QString::fromLatin1(getSecColorStr());

    TagReport report;
    report.text = QString::fromLatin1(request.text);
    report.trim = trim;
    report.fields = {
        field("version", "Tag version", getVersion()),
        field("rollWidthInches", "Roll width, whole inches", getRollWidthInches()),
        field("rollWidthFrac", "Roll width, fraction", getRollWidthFrac()),
        field("rollLengthFeet", "Roll length, feet", getRollLengthFeet()),
        field("color", "Colour", getColor(), color),
        field("format", "Label format", getFormat(), format),
        field("materialType", "Material", getMaterialType(), material),
        field("secondaryColor", "Secondary colour", getSecondaryColor(), secondaryColor),
        field("secColorWidthInches", "Secondary colour width, whole inches",
              getSecColorWidthInches()),
        field("secColorWidthFrac", "Secondary colour width, fraction", getSecColorWidthFrac()),
        field("slit", "Slit", getSlit()),
        field("nonContinuousLengthInt", "Label length, whole part", getNonContinuousLengthInt()),
        field("nonContinuousLengthFrac", "Label length, fraction", getNonContinuousLengthFrac()),
        field("nonContiguousGapWidth", "Gap width", getNonContiguousGapWidth()),
    };
    // Only a result of exactly 1 counts as continuous.
    report.continuous = getContinuous() == 1;
    report.shockWarning = getShockWarning();
    report.tagLength = getTagLength();
    // calcCrc is the library's own calculation and getCrc the value taken from the text; a
    // mismatch still yields a report, and TagReport compares the two.
    report.computedCrc = calcCrc();
    report.storedCrc = getCrc();
    report.ribbon = QString::fromLatin1(request.ribbon);
    report.batteryState = request.batteryState;
    report.driverSetting = QString::fromLatin1(getDrvName());
    return report;
}
