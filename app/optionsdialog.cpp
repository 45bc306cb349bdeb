/*
 * The program's Options dialog, which edits the settings held in the Config singleton on five
 * pages. A list on the left picks the page shown in a stacked widget. loadValues copies Config
 * into the widgets when the dialog is built, each time it is shown and after a reset. writeValues
 * copies them back only when OK is pressed and the repository path passes its check, and the
 * settings are then saved. The flags m_loading, m_fontEdited, m_hGridEdited and m_vGridEdited tell
 * user edits apart from the code's own changes, so a font or grid spacing the user never touched
 * is not rewritten. The font lists cascade: a chosen family refills the styles, and a chosen style
 * refills the sizes.
 */
#include "app/optionsdialog.h"

#include "app/config.h"
#include "document/units.h"

#include "platform/dialogs.h"

#include <artbank.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// These bounds apply to the default-font size field, its validator, the size list and the stored
// size shown on load.
constexpr int MinimumFontSize = 6;
constexpr int MaximumFontSize = 100;
// The point size that the "A" button gives the application font.
constexpr int ResetInterfaceFontSize = 9;

// Settings for the two grid spin boxes in one measurement unit.
struct GridRange
{
    int decimals;
    double minimum;
    double maximum;
    double step;
};

// Inches and points have their own ranges, and every other unit, millimeters included, gets the
// last set. For example, inches allow 0.001 to 10 with three decimals and a step of 0.125.
GridRange gridRangeFor(int units)
{
    switch (units) {
    case UnitsInches:
        return {3, 0.001, 10.0, 0.125};
    case UnitsPoints:
        return {0, 1.0, 720.0, 9.0};
    default:
        return {1, 0.1, 250.0, 2.0};
    }
}

// When no row matches exactly, the current item is left as it was.
void selectRowWithText(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

// The whole number of the size field, or 0 when it holds no acceptable size.
int acceptableSize(const QLineEdit *field)
{
    bool ok = false;
    // For example, "12" gives 12, while "5", "abc" and an empty field give 0. The text can be set
    // by code as well as typed.
    const int size = field->text().toInt(&ok);
    return ok && size >= MinimumFontSize && size <= MaximumFontSize ? size : 0;
}

} // namespace

// Every widget must be made and named before connectSlotsByName, because the
// on_<objectName>_<signal> slots are wired by those names. The family list must be filled before
// loadValues so the stored family can be selected.
OptionsDialog::OptionsDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Options"));
    setModal(true);

    m_lwOptionsPages = new QListWidget(this);
    m_lwOptionsPages->setObjectName(QStringLiteral("lwOptionsPages"));
    m_stackedOptionsPages = new QStackedWidget(this);
    m_stackedOptionsPages->setObjectName(QStringLiteral("stackedOptionsPages"));
    addPage(tr("General"), QStringLiteral("pageGeneral"), buildGeneralPage());
    addPage(tr("Tool Defaults"), QStringLiteral("pageToolDefaults"), buildToolDefaultsPage());
    addPage(tr("Interface"), QStringLiteral("pageInterface"), buildInterfacePage());
    addPage(tr("Measurement Units"), QStringLiteral("pageMeasurementUnits"),
            buildMeasurementUnitsPage());
    addPage(tr("Designer Grid"), QStringLiteral("pageDesignerGrid"), buildDesignerGridPage());

    // OK is not connected to accept here; on_buttonBox_accepted handles it through the
    // auto-connection.
    m_buttonBox = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    // OK checks the repository path first and may keep the dialog open.
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *pages = new QHBoxLayout;
    pages->addWidget(m_lwOptionsPages);
    pages->addWidget(m_stackedOptionsPages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addWidget(m_buttonBox);

    // This wires the page list's selection slot, so the setCurrentRow(0) that follows already
    // shows the first page.
    QMetaObject::connectSlotsByName(this);
    m_lwOptionsPages->setCurrentRow(0);
    fitPageList();
    // This must run before loadValues, which selects the stored family in this list.
    m_lwFontFamilies->addItems(QFontDatabase::families());
    loadValues();
}

// Each page is added to the stack and its title to the list together, so stack index and list row
// stay equal. on_lwOptionsPages_itemSelectionChanged relies on that.
QWidget *OptionsDialog::addPage(const QString &title, const QString &objectName, QWidget *content)
{
    auto *page = new QWidget(m_stackedOptionsPages);
    page->setObjectName(objectName);
    auto *layout = new QVBoxLayout(page);
    auto *heading = new QLabel(title, page);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    layout->addWidget(content, 1);
    m_stackedOptionsPages->addWidget(page);
    m_lwOptionsPages->addItem(title);
    return page;
}

QWidget *OptionsDialog::buildGeneralPage()
{
    auto *page = new QWidget(this);
    m_cbShowLoadSplash = new QCheckBox(tr("Show Create New Poster menu on startup"), page);
    m_cbShowLoadSplash->setObjectName(QStringLiteral("cbShowLoadSplash"));
    auto *pathLabel = new QLabel(tr("Resources Database Path"), page);
    pathLabel->setObjectName(QStringLiteral("lblResourceDbPath"));
    m_txtResourceDbPath = new QLineEdit(page);
    m_txtResourceDbPath->setObjectName(QStringLiteral("txtResourceDbPath"));
    auto *browse = new QPushButton(tr("Browse..."), page);
    browse->setObjectName(QStringLiteral("btnBrowseResourceDb"));
    pathLabel->setBuddy(m_txtResourceDbPath);
    m_cbOnlineHelp = new QCheckBox(tr("Use online help (requires Internet conection)"), page);
    m_cbOnlineHelp->setObjectName(QStringLiteral("cbOnlineHelp"));

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_txtResourceDbPath, 1);
    pathRow->addWidget(browse);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_cbShowLoadSplash);
    layout->addWidget(pathLabel);
    layout->addLayout(pathRow);
    layout->addWidget(m_cbOnlineHelp);
    layout->addStretch(1);
    return page;
}

// Three columns hold a caption in row 0, a field in row 1 and a list in row 2. The preview spans
// all three columns in rows 3 and 4.
QWidget *OptionsDialog::buildToolDefaultsPage()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *grid = new QGridLayout(page);
    // The lambda hands the new field and list back through pointers to the members.
    const auto addColumn
        = [page, grid](int column, const QString &caption, const char *fieldName,
                       const char *listName, QLineEdit **field, QListWidget **list) {
              auto *label = new QLabel(caption, page);
              *field = new QLineEdit(page);
              (*field)->setObjectName(QLatin1String(fieldName));
              *list = new QListWidget(page);
              (*list)->setObjectName(QLatin1String(listName));
              label->setBuddy(*field);
              grid->addWidget(label, 0, column);
              grid->addWidget(*field, 1, column);
              grid->addWidget(*list, 2, column);
          };
    addColumn(0, tr("Font:"), "txtFontFamily", "lwFontFamilies", &m_txtFontFamily,
              &m_lwFontFamilies);
    addColumn(1, tr("Font style:"), "txtFontStyle", "lwFontStyles", &m_txtFontStyle,
              &m_lwFontStyles);
    addColumn(2, tr("Size:"), "txtFontSize", "lwFontSizes", &m_txtFontSize, &m_lwFontSizes);
    // Columns share the width 3:2:1, so family, style and size.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    m_txtFontSize->setValidator(new QIntValidator(MinimumFontSize, MaximumFontSize, this));
    // The family and style come from the lists; typing a size is the one free entry.
    m_txtFontFamily->setReadOnly(true);
    m_txtFontStyle->setReadOnly(true);
    // textEdited fires only when the user types, not on setText, so filling the field from code
    // never marks the font as edited.
    connect(m_txtFontSize, &QLineEdit::textEdited, this, [this] {
        m_fontEdited = true;
        updatePreview();
    });

    grid->addWidget(new QLabel(tr("Preview:"), page), 3, 0, 1, 3);
    m_lblFontPreview = new QLabel(tr("The quick brown fox jumped over the lazy dog."), page);
    m_lblFontPreview->setObjectName(QStringLiteral("lblFontPreview"));
    // Plain text keeps the sample sentence from being read as markup.
    m_lblFontPreview->setTextFormat(Qt::PlainText);
    m_lblFontPreview->setMinimumHeight(80);
    grid->addWidget(m_lblFontPreview, 4, 0, 1, 3);
    scroll->setWidget(page);
    return scroll;
}

QWidget *OptionsDialog::buildInterfacePage()
{
    auto *page = new QWidget(this);
    auto *label = new QLabel(tr("Adjust interface font size"), page);
    label->setObjectName(QStringLiteral("lblUiFontSize"));
    // The box only displays the size. It is changed through the A-, A and A+ buttons.
    m_pointSize = new QSpinBox(page);
    m_pointSize->setObjectName(QStringLiteral("pointSize"));
    m_pointSize->setRange(1, 200);
    m_pointSize->setReadOnly(true);
    m_pointSize->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The buttons are named so that the on_tbtnUiFontSize* slots connect to them.
    const auto addButton = [page](const QString &text, const char *name) {
        auto *button = new QToolButton(page);
        button->setText(text);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_pointSize);
    row->addWidget(addButton(tr("A-"), "tbtnUiFontSizeDecrease"));
    row->addWidget(addButton(tr("A"), "tbtnUiFontSizeReset"));
    row->addWidget(addButton(tr("A+"), "tbtnUiFontSizeIncrease"));
    row->addStretch(1);
    m_cbShowRulers = new QCheckBox(tr("Show rulers"), page);
    m_cbShowRulers->setObjectName(QStringLiteral("cbShowRulers"));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(m_cbShowRulers);
    layout->addStretch(1);
    return page;
}

QWidget *OptionsDialog::buildMeasurementUnitsPage()
{
    auto *page = new QWidget(this);
    // The three buttons share a parent and no group, so Qt's auto-exclusive radio buttons keep
    // just one checked.
    m_rbMillimeters = new QRadioButton(tr("Millimeters"), page);
    m_rbMillimeters->setObjectName(QStringLiteral("rbMillimeters"));
    m_rbInches = new QRadioButton(tr("Inches"), page);
    m_rbInches->setObjectName(QStringLiteral("rbInches"));
    m_rbPoints = new QRadioButton(tr("Points"), page);
    m_rbPoints->setObjectName(QStringLiteral("rbPoints"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_rbMillimeters);
    layout->addWidget(m_rbInches);
    layout->addWidget(m_rbPoints);
    layout->addStretch(1);
    return page;
}

QWidget *OptionsDialog::buildDesignerGridPage()
{
    auto *page = new QWidget(this);
    m_cbSnapToGrid = new QCheckBox(tr("Snap to Grid"), page);
    m_cbSnapToGrid->setObjectName(QStringLiteral("cbSnapToGrid"));
    m_cbShowGrid = new QCheckBox(tr("Show Grid"), page);
    m_cbShowGrid->setObjectName(QStringLiteral("cbShowGrid"));
    m_dsbVGridSize = new QDoubleSpinBox(page);
    m_dsbVGridSize->setObjectName(QStringLiteral("dsbVGridSize"));
    m_dsbHGridSize = new QDoubleSpinBox(page);
    m_dsbHGridSize->setObjectName(QStringLiteral("dsbHGridSize"));
    auto *vertical = new QLabel(tr("Vertical Grid Size"), page);
    vertical->setObjectName(QStringLiteral("lblVGridSize"));
    vertical->setBuddy(m_dsbVGridSize);
    auto *horizontal = new QLabel(tr("Horizontal Grid Size"), page);
    horizontal->setObjectName(QStringLiteral("lblHGridSize"));
    horizontal->setBuddy(m_dsbHGridSize);
    // A spacing counts as changed only once the user edits it; the spin box's own rounding and
    // clamping of the stored value must not be written back.
    connect(m_dsbHGridSize, &QDoubleSpinBox::valueChanged, this, [this] {
        // valueChanged also fires on setRange and setValue in setUpGridSpinBoxes, which sets
        // m_loading to silence it.
        if (!m_loading)
            m_hGridEdited = true;
    });
    connect(m_dsbVGridSize, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_loading)
            m_vGridEdited = true;
    });
    auto *form = new QFormLayout;
    form->addRow(vertical, m_dsbVGridSize);
    form->addRow(horizontal, m_dsbHGridSize);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_cbSnapToGrid);
    layout->addWidget(m_cbShowGrid);
    layout->addLayout(form);
    layout->addStretch(1);
    return page;
}

// The list is fixed to its widest title plus 5 pixels and both frames. For example, a 90-pixel
// title with 1-pixel frames gives a width of 97.
void OptionsDialog::fitPageList()
{
    int widest = 0;
    const QFontMetrics metrics(m_lwOptionsPages->font());
    for (int row = 0; row < m_lwOptionsPages->count(); ++row)
        widest = qMax(widest, metrics.horizontalAdvance(m_lwOptionsPages->item(row)->text()));
    m_lwOptionsPages->setFixedWidth(widest + 5 + 2 * m_lwOptionsPages->frameWidth());
}

void OptionsDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A font change can arrive before the page list exists, so the list is checked first.
    if (event->type() == QEvent::FontChange && m_lwOptionsPages)
        fitPageList();
}

// The widgets are reloaded from Config on every show, so values changed elsewhere appear, and
// edits left from a cancelled showing are dropped.
void OptionsDialog::showEvent(QShowEvent *event)
{
    loadValues();
    QDialog::showEvent(event);
}

void OptionsDialog::loadValues()
{
    const Config &config = Config::instance();
    // While m_loading is set, the selection and spin box slots do not mark anything as edited.
    m_loading = true;
    m_cbShowLoadSplash->setChecked(config.isSplashScreen());
    m_txtResourceDbPath->setText(config.resourceDB());
    m_cbOnlineHelp->setChecked(config.isOnlineHelp());
    // The size comes from the application's current font, not from Config.
    m_pointSize->setValue(QApplication::font().pointSize());
    loadDefaultFont();
    m_cbShowRulers->setChecked(config.isShowRulers());
    switch (config.units()) {
    case UnitsInches:
        m_rbInches->setChecked(true);
        break;
    case UnitsPoints:
        m_rbPoints->setChecked(true);
        break;
    default:
        m_rbMillimeters->setChecked(true);
        break;
    }
    m_cbSnapToGrid->setChecked(config.isSnapToGrid());
    m_cbShowGrid->setChecked(config.isShowGrid());
    // This uses the unit whose radio button was just checked; setUpGridSpinBoxes also clears both
    // grid edit flags.
    setUpGridSpinBoxes(checkedUnits());
    // Clearing it makes a reload discard any earlier font edit.
    m_fontEdited = false;
    m_loading = false;
}

void OptionsDialog::loadDefaultFont()
{
    const QFont font = Config::instance().defaultFont();
    const QString style = QFontDatabase::styleString(font);
    // The stored size goes in whole, whatever the size list holds.
    const QString size = QString::number(
        qBound(MinimumFontSize, int(std::lround(font.pointSizeF())), MaximumFontSize));
    // The cascade keeps the style and size already in the fields when the family offers them.
    m_txtFontStyle->setText(style);
    m_txtFontSize->setText(size);
    m_txtFontFamily->setText(font.family());
    // Clearing the current row first means the selection changes, and the family cascade runs,
    // even when the same family was current before.
    m_lwFontFamilies->clearSelection();
    m_lwFontFamilies->setCurrentRow(-1);
    selectRowWithText(m_lwFontFamilies, font.family());
    // When the family is not installed, no selection signal fires, so the styles and sizes are
    // filled straight from the field's family name. The style list can then be empty.
    if (!m_lwFontFamilies->currentItem()) {
        fillStyles();
        fillSizes();
    }
    // The cascade may have put a list's first row into a field when the family lacks the stored
    // style or size, so the stored values are written back.
    m_txtFontStyle->setText(style);
    m_txtFontSize->setText(size);
    updatePreview();
}

// Millimeters is also the result when no button is checked.
int OptionsDialog::checkedUnits() const
{
    if (m_rbInches->isChecked())
        return UnitsInches;
    if (m_rbPoints->isChecked())
        return UnitsPoints;
    return UnitsMillimeters;
}

// The caller's m_loading is saved and restored, so a call from loadValues stays in loading. Each
// switch of unit shows that unit's stored spacing and drops unsaved spacing edits.
void OptionsDialog::setUpGridSpinBoxes(int units)
{
    const bool wasLoading = m_loading;
    m_loading = true;
    const GridRange range = gridRangeFor(units);
    const QSizeF spacing = Config::instance().gridSizeFor(units);
    // Ranges are set before values so the new spacing is not clamped by the old unit's range. For
    // example, 72 points would become 10 under the inches range.
    for (QDoubleSpinBox *box : {m_dsbHGridSize, m_dsbVGridSize}) {
        box->setDecimals(range.decimals);
        box->setRange(range.minimum, range.maximum);
        box->setSingleStep(range.step);
    }
    m_dsbHGridSize->setValue(spacing.width());
    m_dsbVGridSize->setValue(spacing.height());
    m_hGridEdited = false;
    m_vGridEdited = false;
    m_loading = wasLoading;
}

void OptionsDialog::on_lwOptionsPages_itemSelectionChanged()
{
    const int row = m_lwOptionsPages->currentRow();
    // A row of -1, from a cleared list, leaves the page as it is.
    if (row >= 0)
        m_stackedOptionsPages->setCurrentIndex(row);
}

void OptionsDialog::on_lwFontFamilies_itemSelectionChanged()
{
    const QListWidgetItem *item = m_lwFontFamilies->currentItem();
    // Clearing the family on load triggers this slot with no selected current item, and such a
    // call is ignored.
    if (!item || !item->isSelected())
        return;
    if (!m_loading)
        m_fontEdited = true;
    m_txtFontFamily->setText(item->text());
    // fillStyles runs in loading, so its own row choice marks no edit. The style slot is then
    // called with the caller's state so the sizes and preview follow the new family.
    const bool wasLoading = m_loading;
    m_loading = true;
    fillStyles();
    m_loading = wasLoading;
    on_lwFontStyles_itemSelectionChanged();
}

void OptionsDialog::fillStyles()
{
    // The style in the field is selected again if the new family offers it; otherwise row 0 is
    // used. With no styles, the field keeps its text.
    const QString previous = m_txtFontStyle->text();
    m_lwFontStyles->clear();
    m_lwFontStyles->addItems(QFontDatabase::styles(m_txtFontFamily->text()));
    if (m_lwFontStyles->count() == 0)
        return;
    selectRowWithText(m_lwFontStyles, previous);
    if (!m_lwFontStyles->currentItem())
        m_lwFontStyles->setCurrentRow(0);
}

void OptionsDialog::on_lwFontStyles_itemSelectionChanged()
{
    const QListWidgetItem *item = m_lwFontStyles->currentItem();
    if (!item)
        return;
    if (!m_loading)
        m_fontEdited = true;
    m_txtFontStyle->setText(item->text());
    const bool wasLoading = m_loading;
    m_loading = true;
    fillSizes();
    m_loading = wasLoading;
    on_lwFontSizes_itemSelectionChanged();
}

void OptionsDialog::fillSizes()
{
    const QString previous = m_txtFontSize->text();
    m_lwFontSizes->clear();
    // When the database lists no sizes for the pair, the standard sizes are used. Either way, only
    // sizes from 6 to 100 are listed.
    QList<int> sizes = QFontDatabase::pointSizes(m_txtFontFamily->text(), m_txtFontStyle->text());
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    for (int size : std::as_const(sizes)) {
        if (size >= MinimumFontSize && size <= MaximumFontSize)
            m_lwFontSizes->addItem(QString::number(size));
    }
    // For example, if the field holds "11" but the list is 8, 9, 10 and 12, row "8" becomes
    // current and the slot puts 8 in the field.
    selectRowWithText(m_lwFontSizes, previous);
    if (!m_lwFontSizes->currentItem() && m_lwFontSizes->count() > 0)
        m_lwFontSizes->setCurrentRow(0);
}

void OptionsDialog::on_lwFontSizes_itemSelectionChanged()
{
    const QListWidgetItem *item = m_lwFontSizes->currentItem();
    if (!item)
        return;
    if (!m_loading)
        m_fontEdited = true;
    m_txtFontSize->setText(item->text());
    updatePreview();
}

void OptionsDialog::updatePreview()
{
    m_lblFontPreview->setFont(chosenFont());
}

// An installed family with that style gives a database font. If the size field is unusable, it is
// built at 12 and then given Config's point size. Any other family keeps Config's font with only
// the family name, and an acceptable size, replaced.
QFont OptionsDialog::chosenFont() const
{
    const QFont current = Config::instance().defaultFont();
    const QString family = m_txtFontFamily->text();
    const QString style = m_txtFontStyle->text();
    const int size = acceptableSize(m_txtFontSize);
    QFont font;
    if (QFontDatabase::families().contains(family)
        && QFontDatabase::styles(family).contains(style)) {
        font = QFontDatabase::font(family, style, size ? size : 12);
        if (!size)
            font.setPointSizeF(current.pointSizeF());
    } else {
        // A family the machine lacks (such as "Arial") keeps its name; the database's fallback
        // font would silently replace it.
        font = current;
        font.setFamily(family);
        if (size)
            font.setPointSize(size);
    }
    // The database knows no underline; the default's own is kept.
    font.setUnderline(current.underline());
    return font;
}

// Returns the next larger size in the table. For example, 13 gives 14, and 72 or more gives 72.
int OptionsDialog::largerInterfaceFontSize(int pointSize)
{
    for (int size : interfaceFontSizes()) {
        if (size > pointSize)
            return size;
    }
    return interfaceFontSizes().last();
}

// Returns the next smaller size in the table. For example, 13 gives 12, and 6 or less gives 6.
int OptionsDialog::smallerInterfaceFontSize(int pointSize)
{
    const QList<int> &sizes = interfaceFontSizes();
    for (auto it = sizes.crbegin(); it != sizes.crend(); ++it) {
        if (*it < pointSize)
            return *it;
    }
    return sizes.first();
}

const QList<int> &OptionsDialog::interfaceFontSizes()
{
    // The table is built once and stays in ascending order, which both searches above rely on.
    static const QList<int> sizes{6,  7,  8,  9,  10, 11, 12, 14, 16,
                                  18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

// The size takes effect for the whole application at once. writeValues does not write this
// setting.
void OptionsDialog::setInterfaceFontSize(int pointSize)
{
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    m_pointSize->setValue(pointSize);
}

void OptionsDialog::on_tbtnUiFontSizeDecrease_clicked()
{
    // The step starts from the application's font, not from the spin box.
    setInterfaceFontSize(smallerInterfaceFontSize(QApplication::font().pointSize()));
}

void OptionsDialog::on_tbtnUiFontSizeReset_clicked()
{
    setInterfaceFontSize(ResetInterfaceFontSize);
}

void OptionsDialog::on_tbtnUiFontSizeIncrease_clicked()
{
    setInterfaceFontSize(largerInterfaceFontSize(QApplication::font().pointSize()));
}

// clicked fires only for user clicks, so the setChecked calls in loadValues do not reload the spin
// boxes a second time.
void OptionsDialog::on_rbMillimeters_clicked()
{
    setUpGridSpinBoxes(UnitsMillimeters);
}

void OptionsDialog::on_rbInches_clicked()
{
    setUpGridSpinBoxes(UnitsInches);
}

void OptionsDialog::on_rbPoints_clicked()
{
    setUpGridSpinBoxes(UnitsPoints);
}

bool OptionsDialog::verifyRepository(const QString &path)
{
    // The path is passed in the platform's 8-bit file name encoding. A false result shows the
    // error box.
    if (pdrVerifyShortcut(QFile::encodeName(path).constData()))
        return true;
    Dialogs::critical(this, tr("Invalid schema"),
                      tr("Repository at new path does not match expected schema."));
    return false;
}

void OptionsDialog::on_btnBrowseResourceDb_clicked()
{
    const QString fileName
        = Dialogs::openFileName(this, tr("Open File"), QDir::currentPath(),
                                tr("Resources Database Files (*.db);;All files (*.*)"));
    // A cancelled file dialog returns an empty name, which changes nothing.
    if (fileName.isEmpty())
        return;
    // A file that fails the check leaves the field unchanged.
    if (verifyRepository(fileName))
        m_txtResourceDbPath->setText(fileName);
}

void OptionsDialog::on_buttonBox_clicked(QAbstractButton *pButton)
{
    // The clicked signal fires for every button, OK and Cancel included, but only Restore Defaults
    // is handled here.
    if (m_buttonBox->buttonRole(pButton) != QDialogButtonBox::ResetRole)
        return;
    const QMessageBox::StandardButton answer = Dialogs::question(
        this, tr("Reset all settings"), tr("Are you sure you want to reset all your settings?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        Config::instance().setDefaults();
    // The widgets are reloaded even after No, which drops any unsaved edits made in the dialog.
    loadValues();
}

bool OptionsDialog::acceptRepositoryPath()
{
    const QString typed = m_txtResourceDbPath->text().trimmed();
    // A path that matches Config after trimming passes without a new check.
    if (typed == Config::instance().resourceDB())
        return true;
    // A typed path is checked like a browsed one; an unchanged path is not checked again.
    const QString path = QFileInfo(typed).absoluteFilePath();
    if (!verifyRepository(path))
        return false;
    // The absolute form is put in the field so writeValues stores it.
    m_txtResourceDbPath->setText(path);
    return true;
}

void OptionsDialog::on_buttonBox_accepted()
{
    // When the check fails, its error box has been shown and the dialog stays open.
    if (!acceptRepositoryPath())
        return;
    writeValues();
    // A failed save only warns. Config in memory already holds the new values, and the dialog
    // still closes.
    if (!Config::instance().save())
        Dialogs::warning(this, tr("Warning"), tr("The settings could not be saved."));
    accept();
}

void OptionsDialog::writeValues()
{
    Config &config = Config::instance();
    config.setSplashScreen(m_cbShowLoadSplash->isChecked());
    if (m_txtResourceDbPath->text() != config.resourceDB())
        config.setResourceDB(m_txtResourceDbPath->text());
    config.setOnlineHelp(m_cbOnlineHelp->isChecked());
    // The font is written only when edited, so a stored font with a fractional size is not
    // replaced by its rounded display.
    if (m_fontEdited)
        config.setDefaultFont(chosenFont());
    config.setShowRulers(m_cbShowRulers->isChecked());
    const int units = checkedUnits();
    config.setUnits(units);
    // Each axis is written only if edited. For example, with (2, 3) stored in millimeters and only
    // the horizontal value changed to 5, (5, 3) is stored. Because a unit switch reloads the
    // boxes, they always hold the checked unit's values.
    if (m_hGridEdited || m_vGridEdited) {
        const QSizeF stored = config.gridSizeFor(units);
        config.setGridSizeFor(units,
                              QSizeF(m_hGridEdited ? m_dsbHGridSize->value() : stored.width(),
                                     m_vGridEdited ? m_dsbVGridSize->value() : stored.height()));
    }
    config.setSnapToGrid(m_cbSnapToGrid->isChecked());
    config.setShowGrid(m_cbShowGrid->isChecked());
}
