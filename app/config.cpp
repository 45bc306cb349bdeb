/*
 * Holds the program-wide settings in one Config object, fills them with defaults on construction,
 * and loads and saves them in a per-user INI file. Load and save both walk one table of SettingKey
 * entries that is built once. Each entry pairs a key name with a reader, which parses and
 * range-checks the stored text and then calls a setter. Unless the key is read-only, the entry
 * also has a writer that takes the current value back out. Most setters ignore a value equal to
 * the current one, pass the value on to display() or to the barcode settings, and emit the change
 * signals that views listen for.
 */
#include "app/config.h"

#include "app/colortext.h"
#include "app/fontweight.h"
#include "document/tolerance.h"
#include "items/barcodeitem.h"
#include "platform/folders.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QSettings>

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// Each of these extensions remembers its last-used folder under the key "dir/<extension>".
const QStringList rememberedExtensions{QStringLiteral("tzf"), QStringLiteral("vff"),
                                       QStringLiteral("csv"), QStringLiteral("bmp"),
                                       QStringLiteral("export")};

// Readers of single values of the settings file; they give nothing when the key is missing or
// its value unusable, and callers then keep their current value.
std::optional<bool> readBool(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    // The text is trimmed and lower-cased, so " TRUE " and "1" both give true, while a word such
    // as "yes" gives nothing.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<int> readInt(const QSettings &settings, const QString &key, int minimum, int maximum)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // The value is parsed from its text, so surrounding spaces are accepted. A number outside
    // [minimum, maximum] gives nothing, just as non-numeric text does.
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}

std::optional<double> readDouble(const QSettings &settings, const QString &key, double minimum,
                                 double maximum)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    // A non-finite result is rejected before the range check, so infinity or NaN never reaches a
    // setter.
    if (!ok || !std::isfinite(number) || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}

std::optional<QString> readText(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    // The text is returned untrimmed, and an empty text is still a value; the callers decide what
    // emptiness means.
    return value.toString();
}

// A colour that may be switched off by an empty text (grid and margins); any other unreadable
// text is ignored.
std::optional<QColor> readColor(const QSettings &settings, const QString &key, bool emptyIsNone)
{
    const std::optional<QString> text = readText(settings, key);
    if (!text)
        return std::nullopt;
    // With emptyIsNone, an empty text gives an invalid QColor, meaning the colour is switched off.
    // Otherwise the key is ignored and the current colour stays.
    if (text->isEmpty())
        return emptyIsNone ? std::optional<QColor>(QColor()) : std::nullopt;
    const QColor color = colorFromText(*text);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

} // namespace

QSettings Config::openSettingsStore()
{
    // Each call opens a fresh QSettings on the same per-user INI file. QSettings cannot be copied,
    // so this relies on guaranteed copy elision of the returned object.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brantwell"),
                     QStringLiteral("Tessaly"));
}

Config &Config::instance()
{
    // The object is created on the first call with qApp as its parent, so the application deletes
    // it. A call made before the application exists gives it no parent.
    static Config *config = new Config(qApp);
    return *config;
}

Config::Config(QObject *parent)
    : QObject(parent)
{
    // Defaults are applied at once, so every field has a value before load runs.
    setDefaults();
}

void Config::setDefaults()
{
    // The setters are used so that display() and the barcode settings also receive the defaults. A
    // setter that skips equal values stays silent when the default matches the field's current
    // value.
    setPaperColor(QColor(255, 255, 255, 255));
    setInkColor(QColor(0, 0, 0, 255));
    setGridColor(QColor(180, 178, 176, 153));
    setMarginColor(QColor(0, 255, 255, 255));
    setPrimarySelectionColor(QColor(0, 209, 255, 128));
    setSecondarySelectionColor(QColor(0, 209, 255, 64));
    setGroupSelectionColor(QColor(0, 209, 255, 64));
    setMultipleSelectionColor(QColor(255, 255, 255, 0));
    setUnits(UnitsInches);
    setBarcodeEscape(true);
    setCodabarStartStop(QStringLiteral("A&B"));
    setAutosaveMinutes(5);
    setResourceDB(Folders::allUsersFolder() + QStringLiteral("resources.db"));
    setOffsetH(0);
    setOffsetV(0);
    setGridSizeMetric(QSizeF(12.7, 12.7));
    setGridSizeImperial(QSizeF(0.5, 0.5));
    setGridSizePoints(QSizeF(36.0, 36.0));
    setSnapToGrid(false);
    setShowRulers(true);
    setSplashScreen(true);
    setOnlineHelp(false);
    setColorGraphics(true);
    display().setGroupRotate(false);
    // These fields have no setter here and are assigned directly.
    m_selectionGroup = false;
    setShowGrid(true);
    m_maxPageLength = 254.0;
    m_maxChunkLength = 3000;
    m_commands = {};

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(72.0);
    setDefaultFont(font);
    buildDefaultPathStates();

    // The application font is only adjusted when a QApplication exists.
    if (qApp) {
        QFont applicationFont = QApplication::font();
        applicationFont.setPointSize(9);
        QApplication::setFont(applicationFont);
    }
    m_posterOptionsModified = false;
}

void Config::buildDefaultPathStates()
{
    PathState state;
    state.penStyle = Qt::SolidLine;
    state.joinStyle = Qt::RoundJoin;
    state.miterLimit = 2.0;
    state.penWidth = 0.0;
    state.effects = 0;
    state.brushStyle = Qt::NoBrush;
    // Every kind first gets the same outline-only state; the loop below then turns on the solid
    // brush for the filled kinds.
    m_defaultPathStates.fill(state);
    // Text and barcodes are filled shapes; everything else starts as an outline.
    for (DefaultKind filled :
         {DefaultKind::Text, DefaultKind::LinearBarcode, DefaultKind::TwoDimensionalBarcode})
        m_defaultPathStates[size_t(filled)].brushStyle = Qt::SolidPattern;
}

const PathState &Config::defaultPathState(DefaultKind kind) const
{
    return m_defaultPathStates[size_t(kind)];
}

// One key of the settings file: how its text is read into the configuration (a missing or
// unusable value keeps the current one) and, for the keys the program writes, what is written.
// Load and save both run over one table, so a key cannot be written under one name and read
// under another.
struct Config::SettingKey
{
    QString key;
    std::function<void(Config &, const QSettings &, const QString &)> read;
    std::function<QVariant(const Config &)> write; // empty for keys that are only read
};

namespace {

using SettingKey = Config::SettingKey;

// A key read by `parse` (which gives nothing for an unusable value) into `set`, and written
// from `get`.
template<typename Parse, typename Set, typename Get>
SettingKey settingKey(const QString &key, Parse parse, Set set, Get get)
{
    // The reader calls the setter only when parsing yields a value, so a missing or unusable key
    // leaves the field as it was. The writer wraps the getter's result in a QVariant.
    return {key,
            [=](Config &config, const QSettings &settings, const QString &name) {
                if (const auto value = parse(settings, name))
                    std::invoke(set, config, *value);
            },
            [get](const Config &config) {
                return QVariant(std::invoke(get, config));
            }};
}

template<typename Set, typename Get>
SettingKey flagKey(const QString &key, Set set, Get get)
{
    return settingKey(key, readBool, set, get);
}

template<typename Set, typename Get>
SettingKey intKey(const QString &key, int minimum, int maximum, Set set, Get get)
{
    auto parse = [=](const QSettings &settings, const QString &name) {
        return readInt(settings, name, minimum, maximum);
    };
    return settingKey(key, parse, set, get);
}

template<typename Set, typename Get>
SettingKey doubleKey(const QString &key, double minimum, double maximum, Set set, Get get)
{
    auto parse = [=](const QSettings &settings, const QString &name) {
        return readDouble(settings, name, minimum, maximum);
    };
    return settingKey(key, parse, set, get);
}

enum class EmptyText { Accepted, Ignored };

template<typename Set, typename Get>
SettingKey textKey(const QString &key, EmptyText empty, Set set, Get get)
{
    auto parse = [=](const QSettings &settings, const QString &name) {
        std::optional<QString> text = readText(settings, name);
        // With Ignored, a blank or whitespace-only text counts as missing. With Accepted, it is
        // passed to the setter as it stands.
        if (text && empty == EmptyText::Ignored && text->trimmed().isEmpty())
            text.reset();
        return text;
    };
    return settingKey(key, parse, set, get);
}

template<typename Set, typename Get>
SettingKey colorKey(const QString &key, bool emptyIsNone, Set set, Get get)
{
    auto parse = [=](const QSettings &settings, const QString &name) {
        return readColor(settings, name, emptyIsNone);
    };
    // Colours are written through colorToText, so an invalid colour is stored as an empty text.
    // That text reads back as "off" only for keys with emptyIsNone.
    auto text = [get](const Config &config) {
        return colorToText(std::invoke(get, config));
    };
    return settingKey(key, parse, set, text);
}

SettingKey readOnly(SettingKey key)
{
    // An empty write function is what save checks for when it skips a key.
    key.write = nullptr;
    return key;
}

QString gridSizeKey(int units, Qt::Orientation side)
{
    // For example, millimetres with the horizontal side gives "config/gridSizeMetricWidth". Any
    // unit other than millimetres or inches maps to "Points".
    const char *system = units == UnitsMillimeters ? "Metric"
                         : units == UnitsInches    ? "Imperial"
                                                   : "Points";
    const char *length = side == Qt::Horizontal ? "Width" : "Height";
    return QStringLiteral("config/gridSize%1%2").arg(QLatin1String(system), QLatin1String(length));
}

} // namespace

std::vector<Config::SettingKey> Config::buildSettingKeys()
{
    std::vector<SettingKey> keys;
    keys.push_back(intKey(
        QStringLiteral("application/fontSize"), 1, 200,
        [](Config &, int size) {
            QFont applicationFont = QApplication::font();
            // The application font is reset only when the size differs, so reading an unchanged
            // value changes nothing.
            if (size != applicationFont.pointSize()) {
                applicationFont.setPointSize(size);
                QApplication::setFont(applicationFont);
            }
        },
        [](const Config &) { return QApplication::font().pointSize(); }));
    for (const QString &extension : rememberedExtensions) {
        keys.push_back(textKey(
            QStringLiteral("dir/") + extension, EmptyText::Ignored,
            [extension](Config &config, const QString &directory) {
                // setDirectoryFor also creates the folder, so it is called only when the stored
                // path actually changes.
                if (directory != config.m_directories.value(extension))
                    config.setDirectoryFor(extension, directory);
            },
            [extension](const Config &config) { return config.m_directories.value(extension); }));
    }

    keys.push_back(intKey(QStringLiteral("config/autosaveMinutes"), minimumAutosaveMinutes,
                          maximumAutosaveMinutes, &Config::setAutosaveMinutes,
                          &Config::autosaveMinutes));
    // Paper and ink are written as chosen, not as the white and black of an attached printer.
    keys.push_back(colorKey(QStringLiteral("color/paper"), false, &Config::setPaperColor,
                            [](const Config &) { return display().chosenPaperColor(); }));
    keys.push_back(colorKey(QStringLiteral("color/ink"), false, &Config::setInkColor,
                            [](const Config &) { return display().chosenInkColor(); }));
    keys.push_back(
        colorKey(QStringLiteral("color/grid"), true, &Config::setGridColor, &Config::gridColor));
    keys.push_back(colorKey(QStringLiteral("color/margin"), true, &Config::setMarginColor,
                            &Config::marginColor));
    keys.push_back(colorKey(QStringLiteral("color/primarySelection"), false,
                            &Config::setPrimarySelectionColor, &Config::primarySelectionColor));
    keys.push_back(colorKey(QStringLiteral("color/secondarySelection"), false,
                            &Config::setSecondarySelectionColor, &Config::secondarySelectionColor));
    keys.push_back(colorKey(QStringLiteral("color/groupSelection"), false,
                            &Config::setGroupSelectionColor, &Config::groupSelectionColor));
    keys.push_back(colorKey(QStringLiteral("color/multipleSelection"), false,
                            &Config::setMultipleSelectionColor, &Config::multipleSelectionColor));

    // The accepted range runs numerically from UnitsInches to UnitsMillimeters, so it depends on
    // the enum's values; setUnits also rejects any unit that isKnownUnit refuses.
    keys.push_back(intKey(QStringLiteral("config/units"), UnitsInches, UnitsMillimeters,
                          &Config::setUnits, &Config::units));
    keys.push_back(flagKey(QStringLiteral("config/barcodeEscape"), &Config::setBarcodeEscape,
                           &Config::isBarcodeEscape));
    keys.push_back(textKey(QStringLiteral("config/codabarStartStop"), EmptyText::Accepted,
                           &Config::setCodabarStartStop, &Config::codabarStartStop));
    keys.push_back(textKey(QStringLiteral("config/resourceDB"), EmptyText::Ignored,
                           &Config::setResourceDB, &Config::resourceDB));
    keys.push_back(intKey(QStringLiteral("config/offsetH"), -100000, 100000, &Config::setOffsetH,
                          &Config::offsetH));
    keys.push_back(intKey(QStringLiteral("config/offsetV"), -100000, 100000, &Config::setOffsetV,
                          &Config::offsetV));

    // Each side of a spacing is its own key; a side is taken only when the whole size is usable.
    for (const int units : {UnitsMillimeters, UnitsInches, UnitsPoints}) {
        for (const Qt::Orientation side : {Qt::Horizontal, Qt::Vertical}) {
            // The lambda returns a reference to either the width or the height, so one reader and
            // one writer serve both sides.
            auto length = [side](QSizeF &size) -> qreal & {
                return side == Qt::Horizontal ? size.rwidth() : size.rheight();
            };
            keys.push_back(doubleKey(
                gridSizeKey(units, side), 0.0,
                ::fromMillimeters(units, maximumGridSpacingMillimeters),
                [units, length](Config &config, double value) {
                    QSizeF size = config.gridSizeFor(units);
                    length(size) = value;
                    // The read side is merged into the current size before the whole size is
                    // checked. For example, a stored 0.0 passes the 0-to-maximum parse but fails
                    // the minimum spacing, so the size is unchanged.
                    if (isValidGridSize(units, size))
                        config.setGridSizeFor(units, size);
                },
                [units, length](const Config &config) {
                    QSizeF size = config.gridSizeFor(units);
                    return length(size);
                }));
        }
    }

    keys.push_back(flagKey(QStringLiteral("config/snapToGrid"), &Config::setSnapToGrid,
                           &Config::isSnapToGrid));
    keys.push_back(flagKey(QStringLiteral("config/showRulers"), &Config::setShowRulers,
                           &Config::isShowRulers));
    keys.push_back(flagKey(QStringLiteral("config/splashScreen"), &Config::setSplashScreen,
                           &Config::isSplashScreen));
    keys.push_back(flagKey(QStringLiteral("config/onlineHelp"), &Config::setOnlineHelp,
                           &Config::isOnlineHelp));
    keys.push_back(flagKey(QStringLiteral("config/colorGraphics"), &Config::setColorGraphics,
                           &Config::isColorGraphics));
    keys.push_back(
        flagKey(QStringLiteral("config/showGrid"), &Config::setShowGrid, &Config::isShowGrid));

    // Tuning keys: read when the file holds them, never written.
    keys.push_back(readOnly(flagKey(
        QStringLiteral("config/groupRotate"),
        [](Config &, bool rotate) { display().setGroupRotate(rotate); }, &Config::isGroupRotate)));
    keys.push_back(readOnly(flagKey(
        QStringLiteral("config/selectionGroup"),
        [](Config &config, bool group) { config.m_selectionGroup = group; },
        &Config::isSelectionGroup)));
    keys.push_back(readOnly(doubleKey(
        QStringLiteral("config/maxPageLength"), 1.0, maximumPageLengthMillimeters,
        [](Config &config, double length) { config.m_maxPageLength = length; },
        &Config::maxPageLength)));
    keys.push_back(readOnly(intKey(
        QStringLiteral("config/maxChunkLength"), 1, maximumChunkLength,
        [](Config &config, int length) { config.m_maxChunkLength = length; },
        &Config::maxChunkLength)));
    // One read-only key is made per m_commands slot, named "config/command0" upward; the count
    // comes from the array's size.
    for (int index = 0; index < int(std::tuple_size_v<decltype(m_commands)>); ++index) {
        keys.push_back(readOnly(textKey(
            QStringLiteral("config/command%1").arg(index), EmptyText::Accepted,
            [index](Config &config, const QString &text) { config.m_commands[index] = text; },
            [index](const Config &config) { return config.command(index); })));
    }

    // The default font is one value kept under five keys; each key changes its own attribute,
    // and load announces the font once.
    auto fontAttribute = [](auto apply, auto get) {
        // Each pair edits or reads m_defaultFont directly rather than going through
        // setDefaultFont, so no signal is sent per attribute.
        return std::pair{
            [apply](Config &config, auto value) { apply(config.m_defaultFont, value); },
            [get](const Config &config) {
                return get(config.m_defaultFont);
            }};
    };
    const auto [setFamily, family]
        = fontAttribute([](QFont &font, const QString &value) { font.setFamily(value); },
                        [](const QFont &font) { return font.family(); });
    keys.push_back(
        textKey(QStringLiteral("config/fontFamily"), EmptyText::Ignored, setFamily, family));
    const auto [setSize, size]
        = fontAttribute([](QFont &font, double value) { font.setPointSizeF(value); },
                        [](const QFont &font) { return font.pointSizeF(); });
    // A font size is accepted between 0.5 and 20000 points.
    keys.push_back(doubleKey(QStringLiteral("config/fontSize"), 0.5, 20000.0, setSize, size));
    const auto [setWeight, weight] = fontAttribute(
        [](QFont &font, int value) { font.setWeight(FontWeight::fromSettings(value)); },
        [](const QFont &font) { return FontWeight::toSettings(font.weight()); });
    // The weight is stored as a number from 0 to 99 and converted to and from a QFont weight by
    // FontWeight.
    keys.push_back(intKey(QStringLiteral("config/fontWeight"), 0, 99, setWeight, weight));
    const auto [setItalic, italic] = fontAttribute(
        [](QFont &font, bool value) {
            font.setStyle(value ? QFont::StyleItalic : QFont::StyleNormal);
        },
        [](const QFont &font) { return font.style() != QFont::StyleNormal; });
    keys.push_back(flagKey(QStringLiteral("config/fontItalic"), setItalic, italic));
    const auto [setUnderline, underline]
        = fontAttribute([](QFont &font, bool value) { font.setUnderline(value); },
                        [](const QFont &font) { return font.underline(); });
    keys.push_back(flagKey(QStringLiteral("config/fontUnderline"), setUnderline, underline));
    return keys;
}

const std::vector<Config::SettingKey> &Config::settingKeys()
{
    // The table is built on the first call and then shared. Its lambdas receive the Config as an
    // argument instead of capturing one.
    static const std::vector<SettingKey> keys = buildSettingKeys();
    return keys;
}

void Config::load()
{
    QSettings settings = openSettingsStore();
    // A file with no keys, as on a first run, is filled with the current defaults instead of being
    // read.
    if (settings.allKeys().isEmpty()) {
        save();
        return;
    }
    // The font keys bypass setDefaultFont, so the font is compared before and after reading, and
    // defaultFontChanged is emitted at most once.
    const QFont fontBefore = m_defaultFont;
    for (const SettingKey &entry : settingKeys())
        entry.read(*this, settings, entry.key);
    if (m_defaultFont != fontBefore)
        Q_EMIT defaultFontChanged(m_defaultFont);
}

bool Config::save() const
{
    QSettings settings = openSettingsStore();
    // Nothing is written when the store cannot be written to, and the caller gets false.
    if (!settings.isWritable())
        return false;
    for (const SettingKey &entry : settingKeys()) {
        // Read-only tuning keys have no writer and are skipped.
        if (entry.write)
            settings.setValue(entry.key, entry.write(*this));
    }
    settings.sync();
    // Success means the sync to disk reported no error.
    return settings.status() == QSettings::NoError;
}

void Config::setUnits(int units)
{
    // A unit that is unknown or already current is ignored. A new unit is passed to display(), the
    // grid spacing is recomputed from that unit's stored size, and the poster options are marked
    // modified.
    if (!isKnownUnit(units) || units == m_units)
        return;
    m_units = units;
    display().setUnits(units);
    updateGridSpacing();
    m_posterOptionsModified = true;
    Q_EMIT unitsChangedSignal(units);
    Q_EMIT colorsChangedSignal();
}

void Config::setAutosaveMinutes(int minutes)
{
    // Minutes outside the allowed range are dropped without notice, and the old interval stays.
    if (minutes >= minimumAutosaveMinutes && minutes <= maximumAutosaveMinutes)
        m_autosaveMinutes = minutes;
}

bool Config::isValidGridSize(int units, const QSizeF &size)
{
    // Both sides are checked in millimetres, so one range serves every unit, and a non-finite
    // length fails the check.
    const QSizeF millimetres(::toMillimeters(units, size.width()),
                             ::toMillimeters(units, size.height()));
    auto inRange = [](double length) {
        return std::isfinite(length) && length >= minimumGridSpacingMillimeters
               && length <= maximumGridSpacingMillimeters;
    };
    return inRange(millimetres.width()) && inRange(millimetres.height());
}

QSizeF Config::gridSizeFor(int units) const
{
    switch (units) {
    case UnitsInches:
        return m_gridSizeImperial;
    case UnitsPoints:
        return m_gridSizePoints;
    default:
        // The default branch covers millimetres and any unrecognised unit.
        return m_gridSizeMetric;
    }
}

void Config::setGridSizeFor(int units, const QSizeF &size)
{
    switch (units) {
    case UnitsInches:
        setGridSizeImperial(size);
        break;
    case UnitsPoints:
        setGridSizePoints(size);
        break;
    default:
        setGridSizeMetric(size);
        break;
    }
}

static bool replaceGridSize(QSizeF *stored, int units, const QSizeF &size)
{
    const QSizeF millimetres(toMillimeters(units, size.width()),
                             toMillimeters(units, size.height()));
    // The test is written as a negated conjunction, so a NaN side, which fails every comparison,
    // is rejected. A size nearly equal to the stored one is also refused, so conversion noise
    // sends no signal.
    if (!(millimetres.width() >= Config::minimumGridSpacingMillimeters
          && millimetres.height() >= Config::minimumGridSpacingMillimeters
          && millimetres.width() <= Config::maximumGridSpacingMillimeters
          && millimetres.height() <= Config::maximumGridSpacingMillimeters)
        || nearlyEqual(*stored, size)) {
        return false;
    }
    *stored = size;
    return true;
}

void Config::setGridSizeMetric(const QSizeF &size)
{
    if (replaceGridSize(&m_gridSizeMetric, UnitsMillimeters, size)) {
        updateGridSpacing();
        Q_EMIT colorsChangedSignal();
    }
}

void Config::setGridSizeImperial(const QSizeF &size)
{
    if (replaceGridSize(&m_gridSizeImperial, UnitsInches, size)) {
        updateGridSpacing();
        Q_EMIT colorsChangedSignal();
    }
}

void Config::setGridSizePoints(const QSizeF &size)
{
    if (replaceGridSize(&m_gridSizePoints, UnitsPoints, size)) {
        updateGridSpacing();
        Q_EMIT colorsChangedSignal();
    }
}

void Config::updateGridSpacing()
{
    // display() always receives the spacing in millimetres of the current unit's stored size.
    display().setGridSpacing(gridSpacing());
}

void Config::setOutputPrinter(QPrinter *printer)
{
    m_outputPrinter = printer;
    // Any non-null printer switches display() to output colours, and a null printer switches them
    // off.
    display().setOutputColors(printer != nullptr);
}

QSizeF Config::gridSpacing() const
{
    const QSizeF size = gridSizeFor(m_units);
    // For example, with inches as the unit and a stored 0.5 by 0.5 size, the spacing is converted
    // to millimetres on each side.
    return QSizeF(::toMillimeters(m_units, size.width()), ::toMillimeters(m_units, size.height()));
}

void Config::setSnapToGrid(bool snap)
{
    // The flag goes only to display(); Config keeps no copy of it here.
    display().setSnapToGrid(snap);
}

void Config::setShowGrid(bool show)
{
    if (show == m_showGrid)
        return;
    m_showGrid = show;
    Q_EMIT colorsChangedSignal();
}

void Config::setShowRulers(bool show)
{
    if (show == m_showRulers)
        return;
    m_showRulers = show;
    Q_EMIT showRulersChangedSignal(show);
}

void Config::setSplashScreen(bool show)
{
    m_splashScreen = show;
}

void Config::setOnlineHelp(bool online)
{
    m_onlineHelp = online;
}

void Config::setColorGraphics(bool color)
{
    m_colorGraphics = color;
    display().setColorGraphics(color);
}

void Config::setBarcodeEscape(bool escape)
{
    m_barcodeEscape = escape;
    publishBarcodeSettings();
}

void Config::setCodabarStartStop(const QString &startStop)
{
    m_codabarStartStop = startStop;
    publishBarcodeSettings();
}

void Config::publishBarcodeSettings() const
{
    // Barcodes are model code and get what they read of the settings handed to them.
    BarcodeSettings settings;
    // The escape flag and the Codabar start/stop text are always published together, so either
    // setter refreshes both.
    settings.translateEscapes = m_barcodeEscape;
    settings.codabarStartStop = m_codabarStartStop;
    BarcodeItem::setSettings(settings);
}

void Config::setResourceDB(const QString &path)
{
    if (path == m_resourceDB)
        return;
    m_resourceDB = path;
    // A new resource database path marks the poster options modified and is announced to
    // listeners.
    m_posterOptionsModified = true;
    Q_EMIT resourceDBChanged(path);
}

void Config::setOffsetH(int offset)
{
    m_offsetH = offset;
}

void Config::setOffsetV(int offset)
{
    m_offsetV = offset;
}

QString Config::command(int index) const
{
    // An index outside the array gives an empty text.
    return index >= 0 && index < int(m_commands.size()) ? m_commands[index] : QString();
}

void Config::setDefaultFont(const QFont &font)
{
    if (font == m_defaultFont)
        return;
    m_defaultFont = font;
    Q_EMIT defaultFontChanged(font);
}

QString Config::directoryFor(const QString &extension)
{
    // operator[] adds a missing extension. An empty entry is replaced by the user folder and kept,
    // so the next save writes that folder.
    QString &directory = m_directories[extension];
    if (directory.isEmpty())
        directory = Folders::userFolder();
    return directory;
}

void Config::setDirectoryFor(const QString &extension, const QString &directory)
{
    m_directories.insert(extension, directory);
    // An empty directory is stored but not created.
    if (!directory.isEmpty())
        QDir().mkpath(directory);
}

void Config::setPosterColorFlag(bool flag)
{
    if (flag == m_posterColorFlag)
        return;
    m_posterColorFlag = flag;
    Q_EMIT colorsChangedSignal();
}

QSizeF Config::dotsPerMillimetre(bool swap) const
{
    // Without an output printer, 300 dots per inch is used on both axes. A printer supplies its
    // own physical resolution per axis, and swap exchanges the horizontal and vertical values.
    QSizeF dots(300.0 / 25.4, 300.0 / 25.4);
    if (m_outputPrinter) {
        dots = QSizeF(m_outputPrinter->physicalDpiX() / 25.4,
                      m_outputPrinter->physicalDpiY() / 25.4);
    }
    return swap ? dots.transposed() : dots;
}
