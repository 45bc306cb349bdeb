#pragma once

#include "document/displaysettings.h"
#include "document/units.h"

#include "items/pathstate.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QSettings>
#include <QSizeF>
#include <QString>

#include <array>
#include <vector>

class QPrinter;

// The program's single settings object. It holds the user's preferences, reads and writes them
// in the settings file and announces changes. Every value read from the file is checked; a value
// that cannot be used keeps its current value. The print tuning keys, groupRotate and
// selectionGroup are read but never written, so they take effect only when the file holds them.
class Config : public QObject
{
    Q_OBJECT

public:
    static Config &instance();

    // The settings file, in the one place that names it.
    static QSettings openSettingsStore();

    void setDefaults();
    void load();
    // Writes every setting; false when the settings file could not be written.
    bool save() const;

    // Display unit and conversions in it.
    int units() const { return m_units; }
    void setUnits(int units);
    millimeters toMillimeters(double value) const { return ::toMillimeters(m_units, value); }
    double fromMillimeters(millimeters value) const { return ::fromMillimeters(m_units, value); }
    QString unitName() const { return ::unitName(m_units); }
    QString unitSuffix() const { return ::unitSuffix(m_units); }
    int unitDecimals() const { return ::unitDecimals(m_units); }

    // Colours. While an output printer is attached, paper is white and ink black.
    // They live in the model's display settings, which the poster model reads.
    QColor paperColor() const { return display().paperColor(); }
    void setPaperColor(const QColor &color) { display().setPaperColor(color); }
    QColor inkColor() const { return display().inkColor(); }
    void setInkColor(const QColor &color) { display().setInkColor(color); }
    QColor gridColor() const { return display().gridColor(); }
    void setGridColor(const QColor &color) { display().setGridColor(color); }
    QColor marginColor() const { return display().marginColor(); }
    void setMarginColor(const QColor &color) { display().setMarginColor(color); }
    QColor primarySelectionColor() const { return display().primarySelectionColor(); }
    void setPrimarySelectionColor(const QColor &color)
    {
        display().setPrimarySelectionColor(color);
    }
    QColor secondarySelectionColor() const { return display().secondarySelectionColor(); }
    void setSecondarySelectionColor(const QColor &color)
    {
        display().setSecondarySelectionColor(color);
    }
    QColor groupSelectionColor() const { return display().groupSelectionColor(); }
    void setGroupSelectionColor(const QColor &color) { display().setGroupSelectionColor(color); }
    QColor multipleSelectionColor() const { return display().multipleSelectionColor(); }
    void setMultipleSelectionColor(const QColor &color)
    {
        display().setMultipleSelectionColor(color);
    }

    // Grid spacings per unit, each in its own unit; gridSpacing() gives the current one in mm.
    double gridSizeMetricWidth() const { return m_gridSizeMetric.width(); }
    double gridSizeMetricHeight() const { return m_gridSizeMetric.height(); }
    double gridSizeImperialWidth() const { return m_gridSizeImperial.width(); }
    double gridSizeImperialHeight() const { return m_gridSizeImperial.height(); }
    double gridSizePointsWidth() const { return m_gridSizePoints.width(); }
    double gridSizePointsHeight() const { return m_gridSizePoints.height(); }
    void setGridSizeMetric(const QSizeF &size);
    void setGridSizeImperial(const QSizeF &size);
    void setGridSizePoints(const QSizeF &size);
    // The spacing stored for a unit, in that unit, and its setter.
    QSizeF gridSizeFor(int units) const;
    void setGridSizeFor(int units, const QSizeF &size);
    QSizeF gridSpacing() const;
    // Snaps each coordinate to origin + spacing × n when snapping is on; otherwise returns the
    // point unchanged. Halves round up.
    QPointF snapToGrid(const QPointF &point, const QPointF &origin) const
    {
        return display().snapToGrid(point, origin);
    }

    bool isSnapToGrid() const { return display().isSnapToGrid(); }
    void setSnapToGrid(bool snap);
    bool isShowGrid() const { return m_showGrid; }
    void setShowGrid(bool show);
    bool isShowRulers() const { return m_showRulers; }
    void setShowRulers(bool show);
    bool isSplashScreen() const { return m_splashScreen; }
    void setSplashScreen(bool show);
    bool isOnlineHelp() const { return m_onlineHelp; }
    void setOnlineHelp(bool online);
    bool isColorGraphics() const { return m_colorGraphics; }
    void setColorGraphics(bool color);
    bool isGroupRotate() const { return display().isGroupRotate(); }
    bool isSelectionGroup() const { return m_selectionGroup; }

    bool isBarcodeEscape() const { return m_barcodeEscape; }
    void setBarcodeEscape(bool escape);
    QString codabarStartStop() const { return m_codabarStartStop; }
    void setCodabarStartStop(const QString &startStop);

    QString resourceDB() const { return m_resourceDB; }
    void setResourceDB(const QString &path);

    int offsetH() const { return m_offsetH; }
    void setOffsetH(int offset);
    int offsetV() const { return m_offsetV; }
    void setOffsetV(int offset);
    double maxPageLength() const { return m_maxPageLength; }
    int maxChunkLength() const { return m_maxChunkLength; }

    // Minutes between the recovery copies of modified posters.
    static constexpr int minimumAutosaveMinutes = 1;
    static constexpr int maximumAutosaveMinutes = 60;
    int autosaveMinutes() const { return m_autosaveMinutes; }
    void setAutosaveMinutes(int minutes);
    QString command(int index) const;

    // The stroke, fill and effects that new items of each kind start with, and the panel's own.
    enum class DefaultKind {
        Text,
        Chart,
        Calendar,
        LinearBarcode,
        TwoDimensionalBarcode,
        Symbol,
        StrokeFillPanel,
    };
    const PathState &defaultPathState(DefaultKind kind) const;

    QFont defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const QFont &font);

    // Directory last used per file extension; asking for an unknown one stores the user folder.
    QString directoryFor(const QString &extension);
    void setDirectoryFor(const QString &extension, const QString &directory);

    // A flag that poster files carry and nothing else reads; announced as a colour change.
    bool posterColorFlag() const { return m_posterColorFlag; }
    void setPosterColorFlag(bool flag);

    // Set by reading or writing a poster's options; cleared when the block is written or read.
    bool isPosterOptionsModified() const { return m_posterOptionsModified; }
    void setPosterOptionsModified(bool modified) { m_posterOptionsModified = modified; }

    // The printer that output is drawn for, or null.
    void setOutputPrinter(QPrinter *printer);
    QPrinter *outputPrinter() const { return m_outputPrinter; }
    // Output dots per millimetre in x and y (exchanged when `swap` is true).
    QSizeF dotsPerMillimetre(bool swap = false) const;

    // Bounds of the values accepted from the settings file.
    static constexpr double maximumGridSpacingMillimeters = 10000.0;
    static constexpr double minimumGridSpacingMillimeters = 0.01;
    static constexpr double maximumPageLengthMillimeters = 10000.0;
    static constexpr int maximumChunkLength = 100000;

    // One key of the settings file with its reader and writer.
    struct SettingKey;

Q_SIGNALS:
    void unitsChangedSignal(int iUnits);
    void colorsChangedSignal();
    void showRulersChangedSignal(bool bShow);
    void resourceDBChanged(QString resourceDB);
    void defaultFontChanged(QFont font);

private:
    explicit Config(QObject *parent = nullptr);

    static std::vector<SettingKey> buildSettingKeys();
    static const std::vector<SettingKey> &settingKeys();
    void publishBarcodeSettings() const;
    void buildDefaultPathStates();
    static bool isValidGridSize(int units, const QSizeF &size);
    static DisplaySettings &display() { return DisplaySettings::instance(); }
    void updateGridSpacing();

    int m_units = UnitsInches;
    QSizeF m_gridSizeMetric;
    QSizeF m_gridSizeImperial;
    QSizeF m_gridSizePoints;
    bool m_showGrid = true;
    bool m_showRulers = true;
    bool m_splashScreen = true;
    bool m_onlineHelp = false;
    bool m_colorGraphics = true;
    bool m_selectionGroup = false;
    bool m_barcodeEscape = true;
    QString m_codabarStartStop;
    QString m_resourceDB;
    int m_offsetH = 0;
    int m_offsetV = 0;
    double m_maxPageLength = 254.0;
    int m_maxChunkLength = 3000;
    int m_autosaveMinutes = 5;
    std::array<QString, 3> m_commands;
    QFont m_defaultFont;
    std::array<PathState, 7> m_defaultPathStates;
    QMap<QString, QString> m_directories;
    bool m_posterColorFlag = false;
    bool m_posterOptionsModified = false;
    QPrinter *m_outputPrinter = nullptr;
};
