/*
 * Builds the New Poster dialog in code, wires its controls to keep enabled states and the
 * orientation preview current, and turns the choice into a design width and height in millimetres.
 * Paint events of the preview widget are caught by eventFilter and drawn by paintPreview from
 * designSize(). The combo lists VexaPosterSizeModel rows in the display unit, while designWidth
 * and designHeight read inch sizes from Vexa::posterSizes() by the same row. Choosing a poster row
 * also picks the roll and may lock orientation, and Open ends the dialog with OpenPoster.
 */
#include "document/widgets/dlgnewposter.h"

#include "document/postersize.h"
#include "document/widgets/unitdoublespinbox.h"
#include "document/widgets/vexapostersizemodel.h"

#include "app/config.h"
#include "app/filedialogs.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The extension passed to the open-file dialog for poster files.
const QString posterExtension = QStringLiteral("tzf");

// Banner lengths are whole multiples of the step; a length typed in another unit is a few ulps
// off after conversion (6 in is 152.39999... mm), which must not cost a whole step.
constexpr double stepTolerance = 1e-9;

} // namespace

DlgNewPoster::DlgNewPoster(QWidget *parent)
    : QDialog(parent)
{
    buildWidgets();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The dialog takes the layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Needed so the preview's paint events reach eventFilter, which draws the preview instead of
    // the widget.
    m_wgtPreview->installEventFilter(this);

    // Connections are made before the initial checks below, so setting those buttons already
    // refreshes enabled states and the preview.
    connectPreviewUpdates();
    m_rbPortrait->setChecked(true);
    followUnitSetting();
    labelPaperWidthButtons();
    m_rb23inch->setChecked(true);

    // A closed arrow 8 wide and 20 tall, centred on the origin with its tip at (0, 10), so it
    // points down before paintPreview rotates it.
    m_previewArrow << QPointF(-2, -10) << QPointF(2, -10) << QPointF(2, 2) << QPointF(4, 2)
                   << QPointF(0, 10) << QPointF(-4, 2) << QPointF(-2, 2) << QPointF(-2, -10);
}

void DlgNewPoster::buildWidgets()
{
    setWindowTitle(tr("Create New Poster"));

    m_twPrinterSizes = new QTabWidget(this);
    m_twPrinterSizes->setObjectName(QStringLiteral("twPrinterSizes"));
    // A single printer tab; its currentChanged still triggers a repaint.
    m_twPrinterSizes->addTab(buildVexaPage(), tr("Vexa"));

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // ApplyRole keeps the button from accepting or rejecting; its clicked handler decides how the
    // dialog ends.
    QPushButton *openButton = buttonBox->addButton(tr("Open..."), QDialogButtonBox::ApplyRole);
    connect(openButton, &QPushButton::clicked, this, &DlgNewPoster::openFile);

    auto choices = new QHBoxLayout;
    choices->addWidget(m_twPrinterSizes);
    choices->addWidget(buildOrientationBox());
    auto dialogLayout = new QVBoxLayout(this);
    dialogLayout->addLayout(choices);
    dialogLayout->addWidget(buttonBox);

    // Links the on_<objectName>_<signal> slots to the children named above, so it must run after
    // every objectName is set; renaming a child or slot silently drops the link.
    QMetaObject::connectSlotsByName(this);
}

QWidget *DlgNewPoster::buildVexaPage()
{
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("tabVexa"));

    m_rbPoster = new QRadioButton(tr("Poster Size:"), page);
    m_rbPoster->setObjectName(QStringLiteral("rbPoster"));
    // Poster mode starts checked; the banner controls are disabled by hand below to match, because
    // the toggled connections are only made later.
    m_rbPoster->setChecked(true);
    m_cmbPoster = new QComboBox(page);
    m_cmbPoster->setObjectName(QStringLiteral("cmbPoster"));

    m_rbBanner = new QRadioButton(tr("Banner Size:"), page);
    m_rbBanner->setObjectName(QStringLiteral("rbBanner"));
    m_dsbBanner = new UnitDoubleSpinBox(page);
    m_dsbBanner->setObjectName(QStringLiteral("dsbBanner"));
    m_dsbBanner->setRange(4, 300);
    m_dsbBanner->setSingleStep(2);
    m_dsbBanner->setValue(4);
    m_dsbBanner->setEnabled(false);

    m_gbPaperWidth = new QGroupBox(tr("Paper Width"), page);
    m_gbPaperWidth->setObjectName(QStringLiteral("gbPaperWidth"));
    m_gbPaperWidth->setEnabled(false);
    m_rb23inch = new QRadioButton(m_gbPaperWidth);
    m_rb23inch->setObjectName(QStringLiteral("rb23inch"));
    m_rb36inch = new QRadioButton(m_gbPaperWidth);
    m_rb36inch->setObjectName(QStringLiteral("rb36inch"));
    auto paperWidthLayout = new QHBoxLayout(m_gbPaperWidth);
    paperWidthLayout->addWidget(m_rb23inch);
    paperWidthLayout->addWidget(m_rb36inch);

    auto pageLayout = new QGridLayout(page);
    pageLayout->addWidget(m_rbPoster, 0, 0);
    pageLayout->addWidget(m_cmbPoster, 0, 1);
    pageLayout->addWidget(m_rbBanner, 1, 0);
    pageLayout->addWidget(m_dsbBanner, 1, 1);
    pageLayout->addWidget(m_gbPaperWidth, 2, 0, 1, 2);
    return page;
}

QGroupBox *DlgNewPoster::buildOrientationBox()
{
    m_gbOrientation = new QGroupBox(tr("Orientation"), this);
    m_gbOrientation->setObjectName(QStringLiteral("gbOrientation"));
    m_rbPortrait = new QRadioButton(tr("Portrait"), m_gbOrientation);
    m_rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    m_rbLandscape = new QRadioButton(tr("Landscape"), m_gbOrientation);
    m_rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    m_wgtPreview = new QWidget(m_gbOrientation);
    m_wgtPreview->setObjectName(QStringLiteral("wgtPreview"));
    m_wgtPreview->setFixedSize(previewSide, previewSide);

    auto boxLayout = new QVBoxLayout(m_gbOrientation);
    boxLayout->addWidget(m_rbPortrait);
    boxLayout->addWidget(m_rbLandscape);
    boxLayout->addWidget(m_wgtPreview, 0, Qt::AlignHCenter);
    return m_gbOrientation;
}

void DlgNewPoster::connectPreviewUpdates()
{
    // The combo is usable only in poster mode, and the paper width and length boxes only in banner
    // mode.
    connect(m_rbPoster, &QRadioButton::toggled, m_cmbPoster, &QWidget::setEnabled);
    connect(m_rbBanner, &QRadioButton::toggled, m_gbPaperWidth, &QWidget::setEnabled);
    connect(m_rbBanner, &QRadioButton::toggled, m_dsbBanner, &QWidget::setEnabled);

    auto repaintPreview = [this] {
        m_wgtPreview->update();
    };
    // Every input that changes designSize() or orientation repaints the preview. The portrait and
    // poster buttons share groups with landscape and banner, so their toggles cover both choices.
    connect(m_rb23inch, &QRadioButton::toggled, this, repaintPreview);
    connect(m_rb36inch, &QRadioButton::toggled, this, repaintPreview);
    connect(m_dsbBanner, &QDoubleSpinBox::valueChanged, this, repaintPreview);
    connect(m_cmbPoster, &QComboBox::currentIndexChanged, this, repaintPreview);
    connect(m_twPrinterSizes, &QTabWidget::currentChanged, this, repaintPreview);
    connect(m_rbPortrait, &QRadioButton::toggled, this, repaintPreview);
    connect(m_rbPoster, &QRadioButton::toggled, this, repaintPreview);
}

void DlgNewPoster::followUnitSetting()
{
    Config &config = Config::instance();
    // The banner length box is switched to the unit set at the time the dialog opens.
    m_dsbBanner->convertTo(config.units());

    m_posterSizeModel = new VexaPosterSizeModel(this);
    if (config.units() != UnitsInches)
        m_posterSizeModel->convertTo(config.units());
    // Later unit changes reach the poster size model and the paper width labels through the
    // settings object's signal.
    connect(&config, &Config::unitsChangedSignal, m_posterSizeModel,
            &VexaPosterSizeModel::convertTo);
    m_cmbPoster->setModel(m_posterSizeModel);

    connect(&config, &Config::unitsChangedSignal, this, &DlgNewPoster::labelPaperWidthButtons);
}

void DlgNewPoster::labelPaperWidthButtons()
{
    const Config &config = Config::instance();
    // Whole numbers only, so group separators would just make "1683 points" ambiguous.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto label = [&](millimeters width) {
        // The roll width is shown in the display unit rounded to a whole number, followed by the
        // unit name.
        return QStringLiteral("%1 %2").arg(locale.toString(config.fromMillimeters(width), 'f', 0),
                                           config.unitName());
    };
    m_rb23inch->setText(label(Vexa::narrowRollWidth));
    m_rb36inch->setText(label(Vexa::wideRollWidth));
}

void DlgNewPoster::on_cmbPoster_currentIndexChanged(int index)
{
    // Both combo changes and poster-button toggles end in updateUiForPoster with the current pair
    // of values.
    updateUiForPoster(m_rbPoster->isChecked(), index);
}

void DlgNewPoster::on_rbPoster_toggled(bool checked)
{
    updateUiForPoster(checked, m_cmbPoster->currentIndex());
}

void DlgNewPoster::on_rbBanner_toggled(bool)
{
    // Any banner toggle re-enables both orientations, undoing a tiled poster's portrait lock.
    m_rbPortrait->setEnabled(true);
    m_rbLandscape->setEnabled(true);
}

void DlgNewPoster::updateUiForPoster(bool checked, int iIndex)
{
    // Nothing happens in banner mode or for an index outside the size list, such as -1 from an
    // empty combo.
    if (!checked || iIndex < 0 || iIndex >= Vexa::posterSizeCount)
        return;
    // Rows from firstWideRollRow onward are printed on the wide roll, so choosing a row also picks
    // the paper width.
    if (iIndex >= Vexa::firstWideRollRow)
        m_rb36inch->setChecked(true);
    else
        m_rb23inch->setChecked(true);
    // A tiled poster is assembled from roll-width strips, which only works upright.
    const bool tiled = Vexa::posterSizes()[iIndex].label() == QLatin1String("(Tiled)");
    // The tiled row is recognised by its label text.
    m_rbLandscape->setEnabled(!tiled);
    if (tiled)
        m_rbPortrait->setChecked(true);
}

int DlgNewPoster::chosenRow() const
{
    // An empty combo's -1 becomes row 0, so the size accessors always index a valid row.
    return std::clamp(m_cmbPoster->currentIndex(), 0, Vexa::posterSizeCount - 1);
}

millimeters DlgNewPoster::designWidth() const
{
    // A banner runs along the roll, so its width is the roll width and only its length varies.
    if (isBanner())
        return paperWidth();
    // Poster sizes are listed in inches and converted here.
    return toMillimeters(UnitsInches, Vexa::posterSizes()[chosenRow()].width());
}

millimeters DlgNewPoster::designHeight() const
{
    if (!isBanner())
        return toMillimeters(UnitsInches, Vexa::posterSizes()[chosenRow()].height());
    const millimeters length = m_dsbBanner->millimeterValue();
    // With 6 in typed, 152.39999... / 50.8 is just under 3; the tolerance lifts it past 3 so floor
    // gives 3 steps, 152.4 mm. A 100 mm entry gives 1 step, raised to the minimum 2, so 101.6 mm.
    const int steps = int(std::floor(length / bannerStep + stepTolerance));
    return bannerStep * std::max(steps, minimumBannerSteps);
}

millimeters DlgNewPoster::paperWidth() const
{
    // The narrow roll goes with the 23 inch button, the wide roll otherwise.
    return m_rb23inch->isChecked() ? Vexa::narrowRollWidth : Vexa::wideRollWidth;
}

int DlgNewPoster::orientation() const
{
    return m_rbLandscape->isChecked() ? Landscape : Portrait;
}

bool DlgNewPoster::isBanner() const
{
    return m_rbBanner->isChecked();
}

void DlgNewPoster::openFile()
{
    QString path;
    // A cancelled file dialog leaves this dialog open and the filename unchanged.
    if (!FileDialogs::openFileDialog(this, &path, posterExtension, tr("Poster")))
        return;
    m_filename = path;
    // exec() returns OpenPoster and the caller reads filename().
    done(OpenPoster);
}

bool DlgNewPoster::eventFilter(QObject *watched, QEvent *event)
{
    // Other objects and other events on the preview go to the base filter.
    if (watched != m_wgtPreview || event->type() != QEvent::Paint)
        return QDialog::eventFilter(watched, event);
    paintPreview(static_cast<QPaintEvent *>(event)->region());
    // Returning true stops the preview widget's own painting.
    return true;
}

void DlgNewPoster::paintPreview(const QRegion &region)
{
    const bool landscape = m_rbLandscape->isChecked();
    // The design size is fitted into the square, then swapped for landscape; 600 x 900 mm becomes
    // 50 x 75 pixels, or 75 x 50 in landscape.
    QSizeF poster = designSize().scaled(previewSide, previewSide, Qt::KeepAspectRatio);
    if (landscape)
        poster.transpose();

    QPainter painter(m_wgtPreview);
    painter.setClipRegion(region);
    painter.setPen(Qt::NoPen);
    painter.fillRect(m_wgtPreview->rect(), palette().dark());
    // The white sheet is centred, for example (75 - 50) / 2 = 12.5 pixels from the left for a 50
    // pixel wide sheet.
    painter.fillRect(
        QRectF(QPointF(0.5 * (previewSide - poster.width()), 0.5 * (previewSide - poster.height())),
               poster),
        Qt::white);
    // The style's line-edit frame is drawn over the fill so the preview looks like a sunken field.
    QStyleOptionFrame frame;
    frame.initFrom(m_wgtPreview);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, m_wgtPreview);
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, m_wgtPreview);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::blue, 1));
    painter.setBrush(Qt::blue);
    // Moving the origin to the centre makes the arrow rotate about the middle of the preview.
    painter.translate(0.5 * previewSide, 0.5 * previewSide);
    // The arrow is drawn pointing down; it shows which way is up on the roll.
    painter.rotate(landscape ? -90 : 180);
    painter.drawPolygon(m_previewArrow);
}
