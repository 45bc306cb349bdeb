/*
 * Edits the properties of one barcode and shows a preview. setProperties loads the controls and
 * keeps the incoming values in m_initial. Every control change leads to refresh, which reads
 * properties(), encodes them through BarcodeEngine, shows any error text, enables OK only for a
 * valid symbol and paints the preview. properties() starts from m_initial, so values that are left
 * alone come back unchanged. The static helpers pick starting properties for a symbology, build a
 * BarcodeItem scaled for its kind and, in createBarcode, place it on the current layer.
 */
#include "barcodedialog.h"

#include "app/config.h"
#include "document/scene.h"
#include "document/undo/opinsert.h"
#include "items/barcode/barcodeencoding.h"
#include "items/barcode/barcodeengine.h"
#include "items/barcode/barcodelayout.h"
#include "items/barcode/barcodesymbology.h"
#include "items/barcodeitem.h"
#include "items/pathstate.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pixel size of the preview pixmap, also fixed on the preview label so the dialog does not resize
// with the symbol.
const QSize previewSize(240, 120);

// Makes a named spin box with no parent and the given range; the layout it is added to later gives
// it a parent.
QSpinBox *spinBox(const char *name, int minimum, int maximum)
{
    auto *box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    return box;
}

// The value to answer for a spin box: the stored one while the box still shows it as it was
// clamped, so that a value out of the box's range survives an edit of something else.
int answered(const QSpinBox *box, int stored)
{
    // Example: a stored ecLevel of 6 in a box limited to 0..3 shows as 3, so a box still at 3
    // answers 6; once the user picks 2 it answers 2.
    const int shown = std::clamp(stored, box->minimum(), box->maximum());
    return box->value() == shown ? stored : box->value();
}

} // namespace

// Child widgets start without parents and are adopted when the layouts below are built; the spin
// box ranges limit what can be typed, not what properties() may answer.
BarcodeDialog::BarcodeDialog(QWidget *parent)
    : QDialog(parent)
    , m_symbology(new QComboBox)
    , m_data(new QLineEdit)
    , m_checkDigit(new QCheckBox(tr("Add a check digit")))
    , m_textGroup(new QGroupBox(tr("Human-readable text")))
    , m_printText(new QCheckBox(tr("Show the text")))
    , m_textPosition(new QComboBox)
    , m_textAlignment(new QComboBox)
    , m_font(new QFontComboBox)
    , m_twoDimensionalGroup(new QGroupBox(tr("Two-dimensional options")))
    , m_ecLevel(spinBox("sbErrorCorrection", 0, 8))
    , m_columns(spinBox("sbColumns", 1, 30))
    , m_rows(spinBox("sbRows", 3, 90))
    , m_preview(new QLabel)
    , m_problemLabel(new QLabel)
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setObjectName(QStringLiteral("BarcodeDialog"));
    setWindowTitle(tr("Barcode"));
    m_symbology->setObjectName(QStringLiteral("cbSymbology"));
    for (const BarcodeSymbology &symbology : BarcodeSymbology::all())
        m_symbology->addItem(symbology.name, symbology.number);
    m_data->setObjectName(QStringLiteral("leData"));
    m_data->setToolTip(tr("With escapes on in the options, \\n, \\r, \\t and the like stand for "
                          "control characters and \\\\ for a backslash"));
    m_checkDigit->setObjectName(QStringLiteral("chkCheckDigit"));
    m_printText->setObjectName(QStringLiteral("chkPrintText"));
    m_textPosition->setObjectName(QStringLiteral("cbTextPosition"));
    m_textPosition->addItem(tr("Below the bars"), false);
    m_textPosition->addItem(tr("Above the bars"), true);
    m_textAlignment->setObjectName(QStringLiteral("cbTextAlignment"));
    m_textAlignment->addItem(tr("Centred"), 0);
    m_textAlignment->addItem(tr("Left"), 1);
    m_textAlignment->addItem(tr("Right"), 2);
    m_font->setObjectName(QStringLiteral("fcbFont"));
    m_preview->setObjectName(QStringLiteral("lblPreview"));
    m_preview->setFixedSize(previewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_problemLabel->setObjectName(QStringLiteral("lblProblem"));
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));

    auto *main = new QFormLayout;
    main->addRow(tr("&Symbology:"), m_symbology);
    main->addRow(tr("&Data:"), m_data);
    main->addRow(QString(), m_checkDigit);

    auto *textForm = new QFormLayout(m_textGroup);
    textForm->addRow(m_printText);
    textForm->addRow(tr("&Position:"), m_textPosition);
    textForm->addRow(tr("&Alignment:"), m_textAlignment);
    textForm->addRow(tr("&Font:"), m_font);

    auto *twoDimensionalForm = new QFormLayout(m_twoDimensionalGroup);
    twoDimensionalForm->addRow(tr("&Error correction level:"), m_ecLevel);
    twoDimensionalForm->addRow(tr("&Columns:"), m_columns);
    twoDimensionalForm->addRow(tr("&Rows:"), m_rows);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(main);
    layout->addWidget(m_textGroup);
    layout->addWidget(m_twoDimensionalGroup);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->addWidget(m_problemLabel);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every editing control leads to refresh; the symbology combo goes through symbologyChanged
    // first, which adjusts the other controls and then refreshes.
    connect(m_symbology, &QComboBox::currentIndexChanged, this, &BarcodeDialog::symbologyChanged);
    connect(m_data, &QLineEdit::textChanged, this, &BarcodeDialog::refresh);
    for (QCheckBox *box : {m_checkDigit, m_printText})
        connect(box, &QCheckBox::toggled, this, &BarcodeDialog::refresh);
    for (QComboBox *box : {m_textPosition, m_textAlignment})
        connect(box, &QComboBox::currentIndexChanged, this, &BarcodeDialog::refresh);
    connect(m_font, &QFontComboBox::currentFontChanged, this, &BarcodeDialog::refresh);
    for (QSpinBox *box : {m_ecLevel, m_columns, m_rows})
        connect(box, &QSpinBox::valueChanged, this, &BarcodeDialog::refresh);

    setProperties(BarcodeProperties::linearDefault());
}

int BarcodeDialog::currentSymbology() const
{
    return m_symbology->currentData().toInt();
}

void BarcodeDialog::setProperties(const BarcodeProperties &properties)
{
    // m_initial is stored first because every refresh set off below calls properties(), which
    // compares against it.
    m_initial = properties;
    // Blocking the combo keeps symbologyChanged from running partway through the load; it is
    // called explicitly further down instead.
    const QSignalBlocker symbologyBlocker(m_symbology);
    int index = m_symbology->findData(properties.symbology);
    if (index < 0) {
        // A stored kind the table does not know stays choosable as it is.
        m_symbology->addItem(tr("Symbology %1").arg(properties.symbology), properties.symbology);
        index = m_symbology->count() - 1;
    }
    m_symbology->setCurrentIndex(index);
    // Matching m_previousSymbology to the current entry makes the symbologyChanged call below see
    // no change of kind, so the loaded data is not replaced by a sample.
    m_previousSymbology = properties.symbology;
    m_data->setText(properties.content);
    m_checkDigit->setChecked(properties.checkDigit);
    m_printText->setChecked(properties.printText);
    m_textPosition->setCurrentIndex(properties.textAbove ? 1 : 0);
    const int alignment = properties.textAlignment == 1 || properties.textAlignment == 2
                              ? properties.textAlignment
                              : 0;
    // Example: a stored code of 7 selects Centred, and properties() still answers 7 unless another
    // alignment is picked.
    m_textAlignment->setCurrentIndex(m_textAlignment->findData(alignment));
    m_font->setCurrentFont(properties.font);
    // This is the family actually shown, which can differ from the stored one; properties()
    // replaces the family only when the combo moves away from it.
    m_shownFontFamily = m_font->currentFont().family();
    // Called before the spin boxes are filled because it sets the error correction maximum, so the
    // clamps below use the range of the current symbology.
    symbologyChanged();
    m_ecLevel->setValue(std::clamp(properties.ecLevel, m_ecLevel->minimum(), m_ecLevel->maximum()));
    m_columns->setValue(std::clamp(properties.columns, m_columns->minimum(), m_columns->maximum()));
    m_rows->setValue(std::clamp(properties.rows, m_rows->minimum(), m_rows->maximum()));
    refresh();
}

BarcodeProperties BarcodeDialog::properties() const
{
    BarcodeProperties properties = m_initial;
    properties.symbology = currentSymbology();
    properties.content = m_data->text();
    properties.checkDigit = m_checkDigit->isChecked();
    properties.printText = m_printText->isChecked();
    properties.textAbove = m_textPosition->currentData().toBool();
    const int alignment = m_textAlignment->currentData().toInt();
    // The combo shows the stored alignment either exactly or, for a code other than 1 and 2, as
    // Centred; either way an untouched combo answers the stored code.
    const bool alignmentShown
        = m_initial.textAlignment == alignment
          || (alignment == 0 && m_initial.textAlignment != 1 && m_initial.textAlignment != 2);
    properties.textAlignment = alignmentShown ? m_initial.textAlignment : alignment;
    // Only a changed family is taken; size and the other font attributes stay those of
    // m_initial.font, and an untouched combo leaves the stored font whole.
    if (m_font->currentFont().family() != m_shownFontFamily) {
        QFont font = m_initial.font;
        font.setFamily(m_font->currentFont().family());
        properties.font = font;
    }
    properties.ecLevel = answered(m_ecLevel, m_initial.ecLevel);
    properties.columns = answered(m_columns, m_initial.columns);
    properties.rows = answered(m_rows, m_initial.rows);
    return properties;
}

void BarcodeDialog::symbologyChanged()
{
    // Either lookup answers null for a number outside the symbology table; the data is then kept,
    // and the check digit and two-dimensional options are disabled.
    const BarcodeSymbology *previous = BarcodeSymbology::find(m_previousSymbology);
    const BarcodeSymbology *symbology = BarcodeSymbology::find(currentSymbology());
    // The sample of the previous kind would rarely suit the new one; typed data stays.
    if (previous && symbology && previous != symbology
        && (m_data->text() == previous->sample || m_data->text().isEmpty()))
        m_data->setText(symbology->sample);
    m_previousSymbology = currentSymbology();

    const bool twoDimensional = BarcodeSymbology::isTwoDimensional(currentSymbology());
    m_checkDigit->setEnabled(symbology && symbology->takesCheckDigit);
    m_textGroup->setEnabled(!twoDimensional);
    m_twoDimensionalGroup->setEnabled(
        symbology && (symbology->takesErrorCorrection || symbology->takesColumnsAndRows));
    // A symbology that takes error correction but not columns and rows gets the four-level range.
    const bool qrCode
        = symbology && symbology->takesErrorCorrection && !symbology->takesColumnsAndRows;
    // QR Code has four levels, L, M, Q and H; PDF417 nine.
    m_ecLevel->setMaximum(qrCode ? 3 : 8);
    m_ecLevel->setToolTip(qrCode ? tr("0 L, 1 M, 2 Q, 3 H") : QString());
    m_columns->setEnabled(symbology && symbology->takesColumnsAndRows);
    m_rows->setEnabled(symbology && symbology->takesColumnsAndRows);
    refresh();
}

void BarcodeDialog::refresh()
{
    const BarcodeProperties chosen = properties();
    // Position, alignment and font matter only when the text is printed; for two-dimensional kinds
    // the whole text group is already disabled.
    m_textPosition->setEnabled(chosen.printText);
    m_textAlignment->setEnabled(chosen.printText);
    m_font->setEnabled(chosen.printText);

    BarcodeRequest request;
    request.symbology = chosen.symbology;
    // An empty field is encoded as a single space so the preview and the validity check still run;
    // properties() keeps the empty text.
    request.content = chosen.content.isEmpty() ? QStringLiteral(" ") : chosen.content;
    request.checkDigit = chosen.checkDigit;
    request.ecLevel = chosen.ecLevel;
    request.columns = chosen.columns;
    request.rows = chosen.rows;
    const BarcodeSymbol symbol = BarcodeEngine::encode(request, BarcodeItem::settings());
    m_problem = symbol.isValid() ? QString() : symbol.errorText;
    m_problemLabel->setText(m_problem);
    // OK is enabled exactly when the symbol encodes, matching the problem text shown above.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(symbol.isValid());

    BarcodeTextOptions text;
    text.printText = chosen.printText;
    text.font = chosen.font;
    text.textAbove = chosen.textAbove;
    text.alignment = chosen.textAlignment;
    // The human-readable line comes from the same content the engine encoded, including the space
    // that stands in for empty data.
    text.text = BarcodeEncoding::displayText(request.content);
    const bool twoDimensional = BarcodeSymbology::isTwoDimensional(chosen.symbology);
    // A failed encoding gives an empty path, which updatePreview draws as a blank white picture.
    updatePreview(symbol.isValid() ? BarcodeLayout::symbolPath(symbol, twoDimensional, text)
                                   : QPainterPath(),
                  twoDimensional);
}

void BarcodeDialog::updatePreview(const QPainterPath &path, bool twoDimensional)
{
    QPixmap picture(previewSize);
    picture.fill(Qt::white);
    const QRectF bounds = path.boundingRect();
    // Drawing is skipped for empty paths and for bounds with zero width or height, which would
    // divide by zero in the fit.
    if (!path.isEmpty() && bounds.width() > 0.0 && bounds.height() > 0.0) {
        // Linear barcodes show at their default aspect, half as high as wide.
        const double aspect = twoDimensional ? 1.0 : 0.5;
        const QRectF area = QRectF(QPointF(), previewSize).adjusted(8, 8, -8, -8);
        // Example: in the 224 by 104 area, a linear path bounded 100 by 100 gives fit = min(2.24,
        // 2.08) = 2.08 and is drawn 208 by 104; a two-dimensional one gives 1.04 and is drawn 104
        // square.
        const double fit
            = std::min(area.width() / bounds.width(), area.height() / (bounds.height() * aspect));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The transforms apply to the path in reverse order: its centre moves to the origin, it is
        // scaled, then it lands at the centre of the area.
        painter.translate(area.center());
        painter.scale(fit, fit * aspect);
        painter.translate(-bounds.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(path);
    }
    m_preview->setPixmap(picture);
}

std::optional<BarcodeProperties> BarcodeDialog::edit(const BarcodeProperties &properties)
{
    setProperties(properties);
    m_data->selectAll();
    m_data->setFocus();
    if (Dialogs::execDialog(this) != QDialog::Accepted)
        return std::nullopt;
    return this->properties();
}

BarcodeProperties BarcodeDialog::initialProperties(int symbology)
{
    const bool twoDimensional = BarcodeSymbology::isTwoDimensional(symbology);
    BarcodeProperties initial = twoDimensional ? BarcodeProperties::twoDimensionalDefault()
                                               : BarcodeProperties::linearDefault();
    // Only a known symbology other than the default's own replaces the number and brings its
    // sample data; an unknown number keeps the default's symbology.
    if (const BarcodeSymbology *known = BarcodeSymbology::find(symbology);
        known && known->number != initial.symbology) {
        initial.symbology = known->number;
        initial.content = known->sample;
    }
    // Linear barcodes take the configured default font family for their text line; two-dimensional
    // ones keep the font of their default.
    if (!twoDimensional)
        initial.font.setFamily(Config::instance().defaultFont().family());
    return initial;
}

BarcodeItem *BarcodeDialog::newBarcode(const BarcodeProperties &properties)
{
    auto *item = new BarcodeItem(nullptr);
    const Config::DefaultKind kind = BarcodeSymbology::isTwoDimensional(properties.symbology)
                                         ? Config::DefaultKind::TwoDimensionalBarcode
                                         : Config::DefaultKind::LinearBarcode;
    item->applyPathState(Config::instance().defaultPathState(kind), PathState::AllFields);
    item->setProperties(properties);
    // Two-dimensional symbols keep their aspect inside the frame; linear ones take the default
    // aspect that posters store for them, half as high as wide.
    const bool keepsAspect = kind == Config::DefaultKind::TwoDimensionalBarcode;
    // Example: a linear barcode gets an x factor of 60 / frameSize and half of that in y, so a
    // square frame becomes 60 by 30 mm; two-dimensional ones become 30 by 30.
    const double width = keepsAspect ? twoDimensionalWidth : linearWidth;
    const double factor = width / BarcodeLayout::frameSize;
    item->setScale(QPointF(factor, keepsAspect ? factor : factor / 2.0));
    return item;
}

BarcodeItem *BarcodeDialog::askForBarcode(int symbology, QWidget *parent)
{
    BarcodeDialog dialog(parent);
    const std::optional<BarcodeProperties> answer = dialog.edit(initialProperties(symbology));
    return answer ? newBarcode(*answer) : nullptr;
}

BarcodeItem *BarcodeDialog::createBarcode(Scene *scene, int symbology, const QPointF &centre,
                                          QWidget *parent)
{
    // Checked before asking, so the dialog is not shown when there is nowhere to put the result.
    if (!scene || !scene->currentLayer())
        return nullptr;
    BarcodeItem *item = askForBarcode(symbology, parent);
    if (!item)
        return nullptr;
    // If the layer refuses the item, it was never placed, so it is deleted here and nothing is
    // recorded for undo.
    if (!scene->addCanvasItemToCurrentLayer(item)) {
        delete item;
        return nullptr;
    }
    // Positioned after it is added, at centre minus half its size, so the item centres on the
    // requested point.
    const QSizeF size = item->size();
    item->setPosition(centre - QPointF(size.width() / 2.0, size.height() / 2.0));
    // The new item becomes the only selection before its insertion is pushed as a single undo
    // step.
    scene->clearSelection();
    item->graphicsItem()->setSelected(true);
    scene->pushOperation(new OpInsert(item));
    return item;
}
