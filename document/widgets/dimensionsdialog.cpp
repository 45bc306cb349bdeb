/*
 * Builds a fixed-size dialog with X, Y, width, height and rotation boxes and a proportion toggle.
 * setItemGeometry converts a millimetre geometry into the display unit, sets each box's precision
 * and range, enables boxes by the editable flags and resets the change mask. Afterwards the caller
 * reads itemGeometry() and changeMask(). Every valueChanged adds its field's bit to m_changeMask,
 * and with proportions on, a width or height edit rewrites the other side through m_ratio.
 */
#include "document/widgets/dimensionsdialog.h"

#include "document/units.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The widest roll the printer takes, 1000 feet, bounds every length.
constexpr double largestLength = 30480.0;

QLabel *sectionLabel(const QString &text)
{
    auto label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QIcon lockIcon(bool locked)
{
    return QIcon(locked ? QStringLiteral(":/resources/LayerWidget/images/lock.png")
                        : QStringLiteral(":/resources/LayerWidget/images/unlock.png"));
}

} // namespace

// The spin boxes are created in the member initialisers as children of the dialog, in the order
// the members are declared.
DimensionsDialog::DimensionsDialog(QWidget *parent)
    : QDialog(parent)
    , m_xSpinBox(addLengthBox("xSpinBox"))
    , m_ySpinBox(addLengthBox("ySpinBox"))
    , m_widthSpinBox(addLengthBox("widthSpinBox"))
    , m_heightSpinBox(addLengthBox("heightSpinBox"))
    , m_degreesSpinBox(new QDoubleSpinBox(this))
    , m_lockButton(new QToolButton(this))
{
    setObjectName(QStringLiteral("Dimensions"));
    setWindowTitle(tr("Dimensions"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_degreesSpinBox->setObjectName(QStringLiteral("degreesSpinBox"));
    m_degreesSpinBox->setRange(0.0, 360.0);
    m_lockButton->setObjectName(QStringLiteral("lockButton"));
    m_lockButton->setCheckable(true);
    m_lockButton->setText(tr("Keep proportions"));
    m_lockButton->setIcon(lockIcon(false));
    m_lockButton->setToolTip(tr("Keep width and height in proportion"));

    auto layout = new QVBoxLayout(this);
    layout->addWidget(sectionLabel(tr("Position")));
    auto position = new QFormLayout;
    position->addRow(tr("X:"), m_xSpinBox);
    position->addRow(tr("Y:"), m_ySpinBox);
    layout->addLayout(position);
    layout->addWidget(sectionLabel(tr("Size")));
    auto sizeRow = new QHBoxLayout;
    auto size = new QFormLayout;
    size->addRow(tr("Width:"), m_widthSpinBox);
    size->addRow(tr("Height:"), m_heightSpinBox);
    sizeRow->addLayout(size);
    sizeRow->addWidget(m_lockButton);
    layout->addLayout(sizeRow);
    layout->addWidget(sectionLabel(tr("Rotation")));
    auto rotation = new QFormLayout;
    rotation->addRow(tr("Degrees:"), m_degreesSpinBox);
    layout->addLayout(rotation);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each box edit sets its field's bit; filling the boxes in setItemGeometry also sets bits,
    // which is why that method clears the mask last.
    connect(m_xSpinBox, &QDoubleSpinBox::valueChanged, this,
            [this] { m_changeMask |= ItemGeometry::X; });
    connect(m_ySpinBox, &QDoubleSpinBox::valueChanged, this,
            [this] { m_changeMask |= ItemGeometry::Y; });
    connect(m_degreesSpinBox, &QDoubleSpinBox::valueChanged, this,
            [this] { m_changeMask |= ItemGeometry::Rotation; });
    connect(m_widthSpinBox, &QDoubleSpinBox::valueChanged, this, &DimensionsDialog::widthChanged);
    connect(m_heightSpinBox, &QDoubleSpinBox::valueChanged, this, &DimensionsDialog::heightChanged);
    connect(m_lockButton, &QToolButton::toggled, this, &DimensionsDialog::proportionToggled);
}

QDoubleSpinBox *DimensionsDialog::addLengthBox(const char *objectName)
{
    auto box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(objectName));
    return box;
}

void DimensionsDialog::setItemGeometry(const ItemGeometry &geometry, int units, bool editable,
                                       bool sizeEditable)
{
    m_units = units;
    const int decimals = unitDecimals(units);
    // The 30480 mm bound becomes 1200 in inches, 86400 in points and stays 30480 in millimetres.
    const double largest = fromMillimeters(units, largestLength);
    const auto fill = [&](QDoubleSpinBox *box, double minimum, double millimeters) {
        // Decimals and range are set before the value so the value is rounded and clamped against
        // the new unit, not the previous one.
        box->setDecimals(decimals);
        box->setRange(minimum, largest);
        box->setValue(fromMillimeters(units, millimeters));
    };
    fill(m_xSpinBox, 0.0, geometry.x);
    fill(m_ySpinBox, 0.0, geometry.y);
    // The size minimum is 1 display unit, for example 1 in is 25.4 mm, while 1 pt is about 0.35
    // mm.
    fill(m_widthSpinBox, 1.0, geometry.width);
    fill(m_heightSpinBox, 1.0, geometry.height);
    // Rotation is in degrees in every unit, so it is set without conversion.
    m_degreesSpinBox->setValue(geometry.rotation);
    m_xSpinBox->setEnabled(editable);
    m_ySpinBox->setEnabled(editable);
    for (QWidget *widget :
         {static_cast<QWidget *>(m_widthSpinBox), static_cast<QWidget *>(m_heightSpinBox),
          static_cast<QWidget *>(m_degreesSpinBox), static_cast<QWidget *>(m_lockButton)}) {
        // Size, rotation and the proportion button need both flags; position needs only editable.
        widget->setEnabled(editable && sizeEditable);
    }
    // The same factor scales both sides, so the millimetre ratio equals the ratio in any unit. A
    // zero height gives infinity and a zero size gives NaN, which hasUsableRatio rejects.
    m_ratio = geometry.width / geometry.height;
    // Cleared after the fills, because each setValue above fired valueChanged and set a bit.
    m_changeMask = 0;
}

// Values come back rounded to the box decimals, so a field the user left alone may differ slightly
// from the input; changeMask says which fields to apply.
ItemGeometry DimensionsDialog::itemGeometry() const
{
    ItemGeometry geometry;
    geometry.x = toMillimeters(m_units, m_xSpinBox->value());
    geometry.y = toMillimeters(m_units, m_ySpinBox->value());
    geometry.width = toMillimeters(m_units, m_widthSpinBox->value());
    geometry.height = toMillimeters(m_units, m_heightSpinBox->value());
    geometry.rotation = m_degreesSpinBox->value();
    return geometry;
}

void DimensionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to X each time the dialog opens.
    m_xSpinBox->setFocus();
}

void DimensionsDialog::widthChanged(double width)
{
    m_changeMask |= ItemGeometry::Width;
    if (!m_proportional || !hasUsableRatio())
        return;
    // The flag is cleared so the heightChanged fired by the next line does not write width back;
    // that call still marks Height. With ratio 2, a width of 10 sets height 5.
    m_proportional = false;
    m_heightSpinBox->setValue(width / m_ratio);
    m_proportional = true;
}

void DimensionsDialog::heightChanged(double height)
{
    m_changeMask |= ItemGeometry::Height;
    if (!m_proportional || !hasUsableRatio())
        return;
    m_proportional = false;
    // With ratio 1.5, a height of 4 sets width 6.
    m_widthSpinBox->setValue(height * m_ratio);
    m_proportional = true;
}

void DimensionsDialog::proportionToggled(bool on)
{
    // The icon follows the toggle so the button shows locked or unlocked.
    m_proportional = on;
    m_lockButton->setIcon(lockIcon(on));
}
