/*
 * Declares the New Poster dialog, whose accessors report the chosen design in millimetres once
 * exec() returns. The three properties expose the design width, height and chosen file to the
 * meta-object system, and the constants fix the banner step, the minimum banner length, the
 * default margin and the preview size.
 */
#pragma once

#include "document/units.h"

#include <QDialog>
#include <QMarginsF>
#include <QPolygonF>
#include <QSizeF>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QRegion;
class QTabWidget;
class UnitDoubleSpinBox;
class VexaPosterSizeModel;

// The New Poster dialog: one of the printer's poster sizes or a banner of whole 2-inch steps on
// either roll, in portrait or landscape, or a poster file to open instead.
class DlgNewPoster : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(millimeters designWidth READ designWidth)
    Q_PROPERTY(millimeters designHeight READ designHeight)
    Q_PROPERTY(QString filename READ filename)

public:
    // What exec() returns.
    enum Result { Cancelled = 0, NewPoster = 1, OpenPoster = 2 };
    // The values orientation() returns.
    enum Orientation { Portrait = 0, Landscape = 1 };

    explicit DlgNewPoster(QWidget *parent = nullptr);

    millimeters designWidth() const;
    millimeters designHeight() const;
    // Width and height before any orientation swap; paintPreview transposes it for landscape.
    QSizeF designSize() const { return QSizeF(designWidth(), designHeight()); }
    // The file chosen with "Open...", empty until then.
    QString filename() const { return m_filename; }
    // The roll width picked by the paper width buttons, even in poster mode.
    millimeters paperWidth() const;
    int orientation() const;
    bool isBanner() const;
    // Each side is defaultMargin, 25.4 mm; no member assigns it.
    QMarginsF margins() const { return m_margins; }

    static constexpr millimeters bannerStep = 50.8; // 2 inches
    // The shortest banner is 2 steps, 101.6 mm.
    static constexpr int minimumBannerSteps = 2;
    static constexpr millimeters defaultMargin = 25.4;
    // The preview is a square of this many pixels, and the sheet is scaled to fit inside it.
    static constexpr int previewSide = 75;

public Q_SLOTS:
    void openFile();
    // These names follow the on_<objectName>_<signal> pattern that connectSlotsByName relies on.
    void on_cmbPoster_currentIndexChanged(int index);
    void on_rbPoster_toggled(bool checked);
    void on_rbBanner_toggled(bool checked);
    // Handles a (poster checked, combo row) pair from either of the two slots above.
    void updateUiForPoster(bool checked, int iIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    QWidget *buildVexaPage();
    QGroupBox *buildOrientationBox();
    void connectPreviewUpdates();
    void followUnitSetting();
    void labelPaperWidthButtons();
    int chosenRow() const;
    void paintPreview(const QRegion &region);

    QTabWidget *m_twPrinterSizes = nullptr;
    QRadioButton *m_rbBanner = nullptr;
    QRadioButton *m_rbPoster = nullptr;
    QComboBox *m_cmbPoster = nullptr;
    QGroupBox *m_gbPaperWidth = nullptr;
    QRadioButton *m_rb23inch = nullptr;
    QRadioButton *m_rb36inch = nullptr;
    UnitDoubleSpinBox *m_dsbBanner = nullptr;
    QGroupBox *m_gbOrientation = nullptr;
    QRadioButton *m_rbPortrait = nullptr;
    QRadioButton *m_rbLandscape = nullptr;
    QWidget *m_wgtPreview = nullptr;
    VexaPosterSizeModel *m_posterSizeModel = nullptr;
    QPolygonF m_previewArrow;
    QString m_filename;
    QMarginsF m_margins{defaultMargin, defaultMargin, defaultMargin, defaultMargin};
};
