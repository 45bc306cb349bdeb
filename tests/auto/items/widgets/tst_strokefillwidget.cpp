/*
 * Tests StrokeFillWidget and its StyleSampleModel lists. Once a state is shown, each control emits
 * pathApplySignal exactly once, carrying a pointer to the widget's own PathState and the field it
 * changed. setPathState alone emits nothing but moves every control to the new state. The
 * configEnabled setter and property both switch the controls on or off, and the stroke and fill
 * factories give fixed rows, labels, user-role values and icons. Controls are found by object
 * name, so renaming a child in the widget breaks these lookups.
 */
#include "items/widgets/strokefillwidget.h"
#include "items/widgets/stylesamplemodel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

// Lets the spy's QVariant arguments be read back with value<const PathState *>() in
// controlsEmitOneField.
Q_DECLARE_METATYPE(const PathState *)

class TestStrokeFillWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsEmitOneField_data();
    void controlsEmitOneField();
    void showingAStateEmitsNothing();
    void configEnabled();
    void models();
};

// Each row names a child by objectName and gives its input: a spin value, a combo row index, or
// nothing for a tool button that is clicked. It also gives the field enum the signal must report,
// and the expected member value as a double so every type fits one column. Combo inputs are row
// indices, not enum values: row 3 of the dash combo is Qt::DashDotLine, as models() checks.
void TestStrokeFillWidget::controlsEmitOneField_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<uint>("field");
    QTest::addColumn<QString>("stateField");
    QTest::addColumn<double>("expected");

    QTest::newRow("width") << "widthSpinBox" << QVariant(2.5) << uint(PathState::PenWidth)
                           << "penWidth" << 2.5;
    QTest::newRow("miter limit") << "miterSpinBox" << QVariant(4.0) << uint(PathState::MiterLimit)
                                 << "miterLimit" << 4.0;
    QTest::newRow("dash dot") << "dashComboBox" << QVariant(3) << uint(PathState::PenStyle)
                              << "penStyle" << double(Qt::DashDotLine);
    // Fill rows carry their row number as brush style (see models()), so row 0 gives 0 and row 11
    // gives Qt::CrossPattern.
    QTest::newRow("transparent") << "patternComboBox" << QVariant(0) << uint(PathState::BrushStyle)
                                 << "brushStyle" << 0.0;
    QTest::newRow("crossed") << "patternComboBox" << QVariant(11) << uint(PathState::BrushStyle)
                             << "brushStyle" << double(Qt::CrossPattern);
    QTest::newRow("flat cap") << "capFlat" << QVariant() << uint(PathState::CapStyle) << "capStyle"
                              << double(Qt::FlatCap);
    QTest::newRow("round cap") << "capRound" << QVariant() << uint(PathState::CapStyle)
                               << "capStyle" << double(Qt::RoundCap);
    QTest::newRow("miter join") << "joinMiter" << QVariant() << uint(PathState::JoinStyle)
                                << "joinStyle" << double(Qt::MiterJoin);
    QTest::newRow("round join") << "joinRound" << QVariant() << uint(PathState::JoinStyle)
                                << "joinStyle" << double(Qt::RoundJoin);
}

void TestStrokeFillWidget::controlsEmitOneField()
{
    QFETCH(QString, control);
    QFETCH(QVariant, input);
    QFETCH(uint, field);
    QFETCH(QString, stateField);
    QFETCH(double, expected);

    StrokeFillWidget widget;
    PathState shown;
    // A solid brush is shown first, so both pattern rows chosen below differ from the shown style.
    shown.brushStyle = Qt::SolidPattern;
    widget.setPathState(shown);
    QSignalSpy spy(&widget, &StrokeFillWidget::pathApplySignal);

    QWidget *target = widget.findChild<QWidget *>(control);
    QVERIFY(target);
    // Each control is driven the way its kind takes input; anything that is not a spin box or a
    // combo is taken to be a tool button.
    if (auto *spinBox = qobject_cast<QDoubleSpinBox *>(target)) {
        spinBox->setValue(input.toDouble());
    } else if (auto *comboBox = qobject_cast<QComboBox *>(target)) {
        comboBox->setCurrentIndex(input.toInt());
        // setCurrentIndex does not emit activated, which Qt emits only for user picks, so the test
        // emits it to act as the user.
        Q_EMIT comboBox->activated(input.toInt());
    } else {
        QTest::mouseClick(qobject_cast<QToolButton *>(target), Qt::LeftButton);
    }

    // Exactly one emission: a second one would mean a control echoed the update back.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(1).toUInt(), field);
    const PathState *state = spy.at(0).at(0).value<const PathState *>();
    // The signal carries the address of the widget's own state, so receivers read the live object
    // rather than a snapshot.
    QCOMPARE(state, &widget.pathState());
    // Maps each column name to the state member as a double, so one comparison covers spin values
    // and enum styles.
    const QHash<QString, double> values{
        {"penWidth", state->penWidth}, {"miterLimit", state->miterLimit},
        {"penStyle", state->penStyle}, {"brushStyle", state->brushStyle},
        {"capStyle", state->capStyle}, {"joinStyle", state->joinStyle}};
    QCOMPARE(values.value(stateField), expected);
}

// Showing a state moves every control to it without emitting, so loading a path's state does not
// apply it back.
void TestStrokeFillWidget::showingAStateEmitsNothing()
{
    StrokeFillWidget widget;
    QSignalSpy spy(&widget, &StrokeFillWidget::pathApplySignal);
    PathState state;
    state.penWidth = 1.25;
    state.penStyle = Qt::DotLine;
    state.capStyle = Qt::RoundCap;
    state.joinStyle = Qt::MiterJoin;
    state.miterLimit = 3.0;
    state.brushStyle = Qt::HorPattern;
    widget.setPathState(state);

    QCOMPARE(spy.size(), 0);
    QCOMPARE(widget.pathState(), state);
    QCOMPARE(widget.findChild<QDoubleSpinBox *>("widthSpinBox")->value(), 1.25);
    // Combos are checked by currentData, the enum in the user role, not by row index.
    QCOMPARE(widget.findChild<QComboBox *>("dashComboBox")->currentData().toInt(),
             int(Qt::DotLine));
    QCOMPARE(widget.findChild<QComboBox *>("patternComboBox")->currentData().toInt(),
             int(Qt::HorPattern));
    QVERIFY(widget.findChild<QToolButton *>("capRound")->isChecked());
    // Cap buttons are exclusive: with round chosen, square is unchecked.
    QVERIFY(!widget.findChild<QToolButton *>("capSquare")->isChecked());
    QVERIFY(widget.findChild<QToolButton *>("joinMiter")->isChecked());
}

void TestStrokeFillWidget::configEnabled()
{
    StrokeFillWidget widget;
    widget.setConfigEnabled(false);
    QVERIFY(!widget.isConfigEnabled());
    QVERIFY(!widget.findChild<QDoubleSpinBox *>("widthSpinBox")->isEnabled());
    QVERIFY(!widget.findChild<QComboBox *>("patternComboBox")->isEnabled());
    // setProperty returns true only for a declared Q_PROPERTY, so this also checks that
    // configEnabled is exposed and, by the next line, re-enables the controls.
    QVERIFY(widget.setProperty("configEnabled", true));
    QVERIFY(widget.findChild<QDoubleSpinBox *>("widthSpinBox")->isEnabled());
}

void TestStrokeFillWidget::models()
{
    // The factories hand back owned models, freed here by unique_ptr.
    const std::unique_ptr<StyleSampleModel> strokes(StyleSampleModel::createStrokeStyles());
    QCOMPARE(strokes->rowCount(), 5);
    QCOMPARE(strokes->index(3).data().toString(), QStringLiteral("Dash Dot"));
    QCOMPARE(strokes->index(3).data(Qt::UserRole).toInt(), int(Qt::DashDotLine));
    QCOMPARE(strokes->index(0).data(Qt::DecorationRole).value<QIcon>().availableSizes(),
             QList<QSize>{QSize(48, 16)});
    // Row 5 is one past the last stroke row; it gives an invalid QVariant.
    QVERIFY(!strokes->index(5).data().isValid());

    const std::unique_ptr<StyleSampleModel> fills(StyleSampleModel::createFillStyles());
    QCOMPARE(fills->rowCount(), 15);
    QCOMPARE(fills->index(0).data().toString(), QStringLiteral("Transparent"));
    QCOMPARE(fills->index(14).data().toString(), QStringLiteral("Diagonal 3"));
    // Every fill row stores its own row number as the brush style.
    for (int row = 0; row < fills->rowCount(); ++row)
        QCOMPARE(fills->index(row).data(Qt::UserRole).toInt(), row);

    StrokeFillWidget widget;
    // Each cap and join button must carry an icon; the name is the failure message.
    for (const char *name :
         {"capSquare", "capFlat", "capRound", "joinBevel", "joinMiter", "joinRound"})
        QVERIFY2(!widget.findChild<QToolButton *>(name)->icon().isNull(), name);
}

// Q_OBJECT sits in this .cpp, so the generated moc file must be included after the class.
QTEST_MAIN(TestStrokeFillWidget)
#include "tst_strokefillwidget.moc"
