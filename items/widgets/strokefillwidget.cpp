/*
 * Builds the two-tab Stroke and Fill panel and keeps it in step with one PathState, m_state.
 * Outside code pushes a state in through setPathState(), which copies it and calls showState() to
 * load every control. User edits come back through the slots; each one writes a single field of
 * m_state and goes through emitChange(). The m_showing flag is raised only while showState() runs,
 * and it is what keeps loading a state from emitting pathApplySignal(). The controls must exist
 * before they are connected or shown, which fixes the order of steps in the constructor.
 */
#include "items/widgets/strokefillwidget.h"

#include "items/widgets/stylesamplemodel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

StrokeFillWidget::StrokeFillWidget(QWidget *parent)
    : QWidget(parent)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    // The create*Tab() calls fill in every control member, and the connects and showState() below
    // dereference those members, so these calls must run first.
    m_tabs->addTab(createStrokeTab(), tr("Stroke"));
    m_tabs->addTab(createFillTab(), tr("Fill"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    connect(m_widthSpinBox, &QDoubleSpinBox::valueChanged, this,
            &StrokeFillWidget::on_widthSpinBox_valueChanged);
    connect(m_dashComboBox, &QComboBox::activated, this,
            &StrokeFillWidget::on_dashComboBox_activated);
    connect(m_capFlat, &QToolButton::clicked, this, &StrokeFillWidget::on_capFlat_clicked);
    connect(m_capSquare, &QToolButton::clicked, this, &StrokeFillWidget::on_capSquare_clicked);
    connect(m_capRound, &QToolButton::clicked, this, &StrokeFillWidget::on_capRound_clicked);
    connect(m_joinMiter, &QToolButton::clicked, this, &StrokeFillWidget::on_joinMiter_clicked);
    connect(m_joinBevel, &QToolButton::clicked, this, &StrokeFillWidget::on_joinBevel_clicked);
    connect(m_joinRound, &QToolButton::clicked, this, &StrokeFillWidget::on_joinRound_clicked);
    connect(m_miterSpinBox, &QDoubleSpinBox::valueChanged, this,
            &StrokeFillWidget::on_miterSpinBox_valueChanged);
    connect(m_patternComboBox, &QComboBox::currentIndexChanged, this,
            &StrokeFillWidget::on_patternComboBox_currentIndexChanged);

    // Loads the default-constructed m_state into the controls; m_showing keeps this from emitting
    // anything.
    showState();
}

QWidget *StrokeFillWidget::createStrokeTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("strokeTab"));
    auto *form = new QFormLayout(tab);

    m_widthSpinBox = new QDoubleSpinBox(tab);
    m_widthSpinBox->setObjectName(QStringLiteral("widthSpinBox"));
    m_widthSpinBox->setRange(0.0, 100.0);
    m_widthSpinBox->setSingleStep(0.1);
    m_widthSpinBox->setDecimals(2);
    m_widthSpinBox->setSuffix(tr(" mm"));
    form->addRow(tr("Width:"), m_widthSpinBox);

    // Each group is made exclusive in createStyleButton(), so checking one cap or join button
    // unchecks the other two in its row.
    auto *caps = new QButtonGroup(tab);
    auto *capRow = new QHBoxLayout;
    m_capSquare = createStyleButton(QStringLiteral("capSquare"), tr("Square"),
                                    QStringLiteral("square-cap-style.png"), caps);
    m_capFlat = createStyleButton(QStringLiteral("capFlat"), tr("Flat"),
                                  QStringLiteral("flat-cap-style.png"), caps);
    m_capRound = createStyleButton(QStringLiteral("capRound"), tr("Round"),
                                   QStringLiteral("round-cap-style.png"), caps);
    // The buttons are made without a parent; adding their row to the form puts them under the tab.
    for (QToolButton *button : {m_capSquare, m_capFlat, m_capRound})
        capRow->addWidget(button);
    capRow->addStretch();
    form->addRow(tr("Cap Style:"), capRow);

    m_dashComboBox = new QComboBox(tab);
    m_dashComboBox->setObjectName(QStringLiteral("dashComboBox"));
    // The combo owns its model. Each row carries a Qt pen style as its Qt::UserRole data, which
    // showState() looks up with findData().
    m_dashComboBox->setModel(StyleSampleModel::createStrokeStyles(m_dashComboBox));
    m_dashComboBox->setIconSize(QSize(48, 16));
    form->addRow(tr("Dash Style:"), m_dashComboBox);

    auto *joins = new QButtonGroup(tab);
    auto *joinRow = new QHBoxLayout;
    m_joinBevel = createStyleButton(QStringLiteral("joinBevel"), tr("Bevel"),
                                    QStringLiteral("bevel-join.png"), joins);
    m_joinMiter = createStyleButton(QStringLiteral("joinMiter"), tr("Miter"),
                                    QStringLiteral("miter-join.png"), joins);
    m_joinRound = createStyleButton(QStringLiteral("joinRound"), tr("Round"),
                                    QStringLiteral("round-join.png"), joins);
    for (QToolButton *button : {m_joinBevel, m_joinMiter, m_joinRound})
        joinRow->addWidget(button);
    joinRow->addStretch();
    form->addRow(tr("Join Style:"), joinRow);

    m_miterSpinBox = new QDoubleSpinBox(tab);
    m_miterSpinBox->setObjectName(QStringLiteral("miterSpinBox"));
    m_miterSpinBox->setRange(0.0, 100.0);
    m_miterSpinBox->setSingleStep(0.5);
    m_miterSpinBox->setDecimals(1);
    form->addRow(tr("Miter Limit"), m_miterSpinBox);
    return tab;
}

QWidget *StrokeFillWidget::createFillTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("fillTab"));
    auto *form = new QFormLayout(tab);
    m_patternComboBox = new QComboBox(tab);
    m_patternComboBox->setObjectName(QStringLiteral("patternComboBox"));
    m_patternComboBox->setModel(StyleSampleModel::createFillStyles(m_patternComboBox));
    m_patternComboBox->setIconSize(QSize(48, 16));
    form->addRow(tr("Pattern"), m_patternComboBox);
    return tab;
}

QToolButton *StrokeFillWidget::createStyleButton(const QString &objectName, const QString &text,
                                                 const QString &icon, QButtonGroup *group)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(text);
    // Icons are read from the Qt resource tree under this prefix.
    button->setIcon(QIcon(QStringLiteral(":/StrokeFillWidget/images/") + icon));
    button->setCheckable(true);
    group->addButton(button);
    group->setExclusive(true);
    return button;
}

void StrokeFillWidget::setPathState(const PathState &state)
{
    m_state = state;
    showState();
}

void StrokeFillWidget::setConfigEnabled(bool enabled)
{
    m_configEnabled = enabled;
    // Only the tab pages are disabled, not m_tabs itself, so the user can still switch between
    // Stroke and Fill while editing is off.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setEnabled(enabled);
}

void StrokeFillWidget::showState()
{
    // setValue() and setCurrentIndex() below emit valueChanged and currentIndexChanged, which
    // reach the slots. The flag lets those slots update m_state but keeps emitChange() silent. The
    // cap and join buttons emit clicked only for user clicks, and the dash combo listens to
    // activated, so neither reacts here.
    m_showing = true;
    // The slots still run during showState(), so a value the spin box clamps is written back into
    // m_state without a signal. For example, a 150 mm width is shown as 100 and stored as 100.
    m_widthSpinBox->setValue(m_state.penWidth);
    // findData() searches Qt::UserRole. A style with no row gives -1, which leaves the combo with
    // no current item.
    m_dashComboBox->setCurrentIndex(m_dashComboBox->findData(m_state.penStyle));
    m_capFlat->setChecked(m_state.capStyle == Qt::FlatCap);
    m_capSquare->setChecked(m_state.capStyle == Qt::SquareCap);
    m_capRound->setChecked(m_state.capStyle == Qt::RoundCap);
    m_joinMiter->setChecked(m_state.joinStyle == Qt::MiterJoin);
    m_joinBevel->setChecked(m_state.joinStyle == Qt::BevelJoin);
    m_joinRound->setChecked(m_state.joinStyle == Qt::RoundJoin);
    m_miterSpinBox->setValue(m_state.miterLimit);
    m_patternComboBox->setCurrentIndex(m_patternComboBox->findData(m_state.brushStyle));
    m_showing = false;
}

void StrokeFillWidget::emitChange(uint field)
{
    // The signal carries the address of the widget's own state, so receivers see every field, with
    // `field` naming the one just changed. That pointer refers to this widget's member.
    if (!m_showing)
        Q_EMIT pathApplySignal(&m_state, field);
}

void StrokeFillWidget::on_widthSpinBox_valueChanged(double width)
{
    m_state.penWidth = width;
    emitChange(PathState::PenWidth);
}

void StrokeFillWidget::on_dashComboBox_activated(int index)
{
    // An index with no item data gives an invalid QVariant, and the choice is then ignored.
    const QVariant style = m_dashComboBox->itemData(index);
    if (!style.isValid())
        return;
    m_state.penStyle = style.toInt();
    emitChange(PathState::PenStyle);
}

// Shared by the three cap buttons. The button group has already moved the check mark, so only
// m_state and the signal need updating.
void StrokeFillWidget::setCapStyle(int style)
{
    m_state.capStyle = style;
    emitChange(PathState::CapStyle);
}

void StrokeFillWidget::on_capFlat_clicked()
{
    setCapStyle(Qt::FlatCap);
}

void StrokeFillWidget::on_capSquare_clicked()
{
    setCapStyle(Qt::SquareCap);
}

void StrokeFillWidget::on_capRound_clicked()
{
    setCapStyle(Qt::RoundCap);
}

void StrokeFillWidget::setJoinStyle(int style)
{
    m_state.joinStyle = style;
    emitChange(PathState::JoinStyle);
}

void StrokeFillWidget::on_joinMiter_clicked()
{
    setJoinStyle(Qt::MiterJoin);
}

void StrokeFillWidget::on_joinBevel_clicked()
{
    setJoinStyle(Qt::BevelJoin);
}

void StrokeFillWidget::on_joinRound_clicked()
{
    setJoinStyle(Qt::RoundJoin);
}

void StrokeFillWidget::on_miterSpinBox_valueChanged(double limit)
{
    m_state.miterLimit = limit;
    emitChange(PathState::MiterLimit);
}

void StrokeFillWidget::on_patternComboBox_currentIndexChanged(int index)
{
    // Unlike the dash combo, this combo listens to currentIndexChanged, so it also fires from
    // showState(). A style missing from the model makes the index -1 and itemData() invalid, and
    // the return leaves m_state.brushStyle unchanged.
    const QVariant style = m_patternComboBox->itemData(index);
    if (!style.isValid())
        return;
    m_state.brushStyle = style.toInt();
    emitChange(PathState::BrushStyle);
}
