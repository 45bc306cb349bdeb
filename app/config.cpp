#include "app/config.h"

#include "app/colortext.h"
#include "app/fontweight.h"
#include "items/barcodeitem.h"
#include "platform/folders.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QSettings>

#include <cmath>
#include <optional>

namespace {

const QStringList rememberedExtensions{QStringLiteral("tzf"), QStringLiteral("vff"),
                                       QStringLiteral("csv"), QStringLiteral("bmp"),
                                       QStringLiteral("export")};

bool nearlyEqual(double a, double b)
{
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

bool nearlyEqual(const QSizeF &a, const QSizeF &b)
{
    return nearlyEqual(a.width(), b.width()) && nearlyEqual(a.height(), b.height());
}

// Readers of single values of the settings file; they give nothing when the key is missing or
// its value unusable, and callers then keep their current value.
std::optional<bool> readBool(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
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
    if (!ok || !std::isfinite(number) || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}

std::optional<QString> readText(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

// A colour that may be switched off by an empty text (grid and margins); any other unreadable
// text is ignored.
std::optional<QColor> readColor(const QSettings &settings, const QString &key, bool emptyIsNone)
{
    const std::optional<QString> text = readText(settings, key);
    if (!text)
        return std::nullopt;
    if (text->isEmpty())
        return emptyIsNone ? std::optional<QColor>(QColor()) : std::nullopt;
    const QColor color = colorFromText(*text);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

QSettings openSettingsStore()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brantwell"),
                     QStringLiteral("Tessaly"));
}

} // namespace

Config &Config::instance()
{
    static Config *config = new Config(qApp);
    return *config;
}

Config::Config(QObject *parent)
    : QObject(parent)
{
    setDefaults();
}

void Config::setDefaults()
{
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
    m_groupRotate = false;
    m_selectionGroup = false;
    setShowGrid(true);
    m_maxPageLength = 254.0;
    m_maxChunkLength = 3000;
    m_commands = {};

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(72.0);
    setDefaultFont(font);
    buildDefaultPathStates();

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

void Config::load()
{
    QSettings settings = openSettingsStore();
    if (settings.allKeys().isEmpty()) {
        save();
        return;
    }

    if (const auto size = readInt(settings, QStringLiteral("application/fontSize"), 1, 200)) {
        QFont applicationFont = QApplication::font();
        if (*size != applicationFont.pointSize()) {
            applicationFont.setPointSize(*size);
            QApplication::setFont(applicationFont);
        }
    }
    loadDirectories(settings);
    loadColors(settings);
    loadOptions(settings);
    loadGridSizes(settings);
    loadPrintTuning(settings);
    loadDefaultFont(settings);
}

void Config::loadDirectories(QSettings &settings)
{
    for (const QString &extension : rememberedExtensions) {
        const std::optional<QString> directory
            = readText(settings, QStringLiteral("dir/") + extension);
        if (directory && !directory->isEmpty() && *directory != m_directories.value(extension))
            setDirectoryFor(extension, *directory);
    }
}

void Config::loadColors(QSettings &settings)
{
    struct ColorKey
    {
        const char *key;
        void (Config::*setter)(const QColor &);
        bool emptyIsNone;
    };
    static const ColorKey colorKeys[] = {
        {"color/paper", &Config::setPaperColor, false},
        {"color/ink", &Config::setInkColor, false},
        {"color/grid", &Config::setGridColor, true},
        {"color/margin", &Config::setMarginColor, true},
        {"color/primarySelection", &Config::setPrimarySelectionColor, false},
        {"color/secondarySelection", &Config::setSecondarySelectionColor, false},
        {"color/groupSelection", &Config::setGroupSelectionColor, false},
        {"color/multipleSelection", &Config::setMultipleSelectionColor, false},
    };
    for (const ColorKey &entry : colorKeys) {
        if (const auto color = readColor(settings, QLatin1String(entry.key), entry.emptyIsNone))
            (this->*entry.setter)(*color);
    }
}

void Config::loadOptions(QSettings &settings)
{
    if (const auto minutes = readInt(settings, QStringLiteral("config/autosaveMinutes"),
                                     minimumAutosaveMinutes, maximumAutosaveMinutes))
        setAutosaveMinutes(*minutes);
    if (const auto units
        = readInt(settings, QStringLiteral("config/units"), UnitsInches, UnitsMillimeters))
        setUnits(*units);
    if (const auto escape = readBool(settings, QStringLiteral("config/barcodeEscape")))
        setBarcodeEscape(*escape);
    if (const auto startStop = readText(settings, QStringLiteral("config/codabarStartStop")))
        setCodabarStartStop(*startStop);
    if (const auto path = readText(settings, QStringLiteral("config/resourceDB"));
        path && !path->isEmpty())
        setResourceDB(*path);
    if (const auto offset = readInt(settings, QStringLiteral("config/offsetH"), -100000, 100000))
        setOffsetH(*offset);
    if (const auto offset = readInt(settings, QStringLiteral("config/offsetV"), -100000, 100000))
        setOffsetV(*offset);

    struct FlagKey
    {
        const char *key;
        void (Config::*setter)(bool);
    };
    static const FlagKey flagKeys[] = {
        {"config/snapToGrid", &Config::setSnapToGrid},
        {"config/showRulers", &Config::setShowRulers},
        {"config/splashScreen", &Config::setSplashScreen},
        {"config/onlineHelp", &Config::setOnlineHelp},
        {"config/colorGraphics", &Config::setColorGraphics},
        {"config/showGrid", &Config::setShowGrid},
    };
    for (const FlagKey &entry : flagKeys) {
        if (const auto value = readBool(settings, QLatin1String(entry.key)))
            (this->*entry.setter)(*value);
    }
    // These two are only ever read; they have no setter.
    if (const auto rotate = readBool(settings, QStringLiteral("config/groupRotate")))
        m_groupRotate = *rotate;
    if (const auto selectionGroup = readBool(settings, QStringLiteral("config/selectionGroup")))
        m_selectionGroup = *selectionGroup;
}

void Config::loadGridSizes(QSettings &settings)
{
    struct GridKeys
    {
        int units;
        const char *widthKey;
        const char *heightKey;
    };
    static const GridKeys gridKeys[] = {
        {UnitsMillimeters, "config/gridSizeMetricWidth", "config/gridSizeMetricHeight"},
        {UnitsInches, "config/gridSizeImperialWidth", "config/gridSizeImperialHeight"},
        {UnitsPoints, "config/gridSizePointsWidth", "config/gridSizePointsHeight"},
    };
    for (const GridKeys &entry : gridKeys) {
        QSizeF size = gridSizeFor(entry.units);
        const double maximum = ::fromMillimeters(entry.units, maximumGridSpacingMillimeters);
        if (const auto width = readDouble(settings, QLatin1String(entry.widthKey), 0.0, maximum))
            size.setWidth(*width);
        if (const auto height = readDouble(settings, QLatin1String(entry.heightKey), 0.0, maximum))
            size.setHeight(*height);
        if (isValidGridSize(entry.units, size))
            setGridSizeFor(entry.units, size);
    }
}

void Config::loadPrintTuning(QSettings &settings)
{
    if (const auto length = readDouble(settings, QStringLiteral("config/maxPageLength"), 1.0,
                                       maximumPageLengthMillimeters))
        m_maxPageLength = *length;
    if (const auto length
        = readInt(settings, QStringLiteral("config/maxChunkLength"), 1, maximumChunkLength))
        m_maxChunkLength = *length;
    for (int index = 0; index < int(m_commands.size()); ++index) {
        if (const auto text = readText(settings, QStringLiteral("config/command%1").arg(index)))
            m_commands[index] = *text;
    }
}

void Config::loadDefaultFont(QSettings &settings)
{
    QFont font = m_defaultFont;
    if (const auto family = readText(settings, QStringLiteral("config/fontFamily"));
        family && !family->trimmed().isEmpty())
        font.setFamily(*family);
    if (const auto size = readDouble(settings, QStringLiteral("config/fontSize"), 0.5, 20000.0))
        font.setPointSizeF(*size);
    if (const auto weight = readInt(settings, QStringLiteral("config/fontWeight"), 0, 99))
        font.setWeight(FontWeight::fromSettings(*weight));
    if (const auto italic = readBool(settings, QStringLiteral("config/fontItalic")))
        font.setStyle(*italic ? QFont::StyleItalic : QFont::StyleNormal);
    if (const auto underline = readBool(settings, QStringLiteral("config/fontUnderline")))
        font.setUnderline(*underline);
    setDefaultFont(font);
}

void Config::save() const
{
    QSettings settings = openSettingsStore();
    if (!settings.isWritable())
        return;

    settings.setValue(QStringLiteral("application/fontSize"), QApplication::font().pointSize());
    for (const QString &extension : rememberedExtensions)
        settings.setValue(QStringLiteral("dir/") + extension, m_directories.value(extension));

    settings.setValue(QStringLiteral("config/autosaveMinutes"), m_autosaveMinutes);
    settings.setValue(QStringLiteral("color/paper"), colorToText(display().chosenPaperColor()));
    settings.setValue(QStringLiteral("color/ink"), colorToText(display().chosenInkColor()));
    settings.setValue(QStringLiteral("color/grid"), colorToText(display().gridColor()));
    settings.setValue(QStringLiteral("color/margin"), colorToText(display().marginColor()));
    settings.setValue(QStringLiteral("color/primarySelection"),
                      colorToText(display().primarySelectionColor()));
    settings.setValue(QStringLiteral("color/secondarySelection"),
                      colorToText(display().secondarySelectionColor()));
    settings.setValue(QStringLiteral("color/groupSelection"),
                      colorToText(display().groupSelectionColor()));
    settings.setValue(QStringLiteral("color/multipleSelection"),
                      colorToText(display().multipleSelectionColor()));

    settings.setValue(QStringLiteral("config/units"), m_units);
    settings.setValue(QStringLiteral("config/barcodeEscape"), m_barcodeEscape);
    settings.setValue(QStringLiteral("config/codabarStartStop"), m_codabarStartStop);
    settings.setValue(QStringLiteral("config/resourceDB"), m_resourceDB);
    settings.setValue(QStringLiteral("config/offsetH"), m_offsetH);
    settings.setValue(QStringLiteral("config/offsetV"), m_offsetV);
    settings.setValue(QStringLiteral("config/gridSizeMetricWidth"), m_gridSizeMetric.width());
    settings.setValue(QStringLiteral("config/gridSizeMetricHeight"), m_gridSizeMetric.height());
    settings.setValue(QStringLiteral("config/gridSizeImperialWidth"), m_gridSizeImperial.width());
    settings.setValue(QStringLiteral("config/gridSizeImperialHeight"), m_gridSizeImperial.height());
    settings.setValue(QStringLiteral("config/gridSizePointsWidth"), m_gridSizePoints.width());
    settings.setValue(QStringLiteral("config/gridSizePointsHeight"), m_gridSizePoints.height());
    settings.setValue(QStringLiteral("config/snapToGrid"), display().isSnapToGrid());
    settings.setValue(QStringLiteral("config/showRulers"), m_showRulers);
    settings.setValue(QStringLiteral("config/splashScreen"), m_splashScreen);
    settings.setValue(QStringLiteral("config/onlineHelp"), m_onlineHelp);
    settings.setValue(QStringLiteral("config/colorGraphics"), m_colorGraphics);
    settings.setValue(QStringLiteral("config/showGrid"), m_showGrid);

    settings.setValue(QStringLiteral("config/fontFamily"), m_defaultFont.family());
    settings.setValue(QStringLiteral("config/fontSize"), m_defaultFont.pointSizeF());
    settings.setValue(QStringLiteral("config/fontWeight"),
                      FontWeight::toSettings(m_defaultFont.weight()));
    settings.setValue(QStringLiteral("config/fontItalic"),
                      m_defaultFont.style() != QFont::StyleNormal);
    settings.setValue(QStringLiteral("config/fontUnderline"), m_defaultFont.underline());
    settings.sync();
}

void Config::setUnits(int units)
{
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
    if (minutes >= minimumAutosaveMinutes && minutes <= maximumAutosaveMinutes)
        m_autosaveMinutes = minutes;
}

bool Config::isValidGridSize(int units, const QSizeF &size)
{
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
    display().setGridSpacing(gridSpacing());
}

void Config::setOutputPrinter(QPrinter *printer)
{
    m_outputPrinter = printer;
    display().setOutputColors(printer != nullptr);
}

QSizeF Config::gridSpacing() const
{
    const QSizeF size = gridSizeFor(m_units);
    return QSizeF(::toMillimeters(m_units, size.width()), ::toMillimeters(m_units, size.height()));
}

void Config::setSnapToGrid(bool snap)
{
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
    settings.translateEscapes = m_barcodeEscape;
    settings.codabarStartStop = m_codabarStartStop;
    BarcodeItem::setSettings(settings);
}

void Config::setResourceDB(const QString &path)
{
    if (path == m_resourceDB)
        return;
    m_resourceDB = path;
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
    QString &directory = m_directories[extension];
    if (directory.isEmpty())
        directory = Folders::userFolder();
    return directory;
}

void Config::setDirectoryFor(const QString &extension, const QString &directory)
{
    m_directories.insert(extension, directory);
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
    QSizeF dots(300.0 / 25.4, 300.0 / 25.4);
    if (m_outputPrinter) {
        dots = QSizeF(m_outputPrinter->physicalDpiX() / 25.4,
                      m_outputPrinter->physicalDpiY() / 25.4);
    }
    return swap ? dots.transposed() : dots;
}
