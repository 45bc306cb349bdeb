/*
 * Tests DlgNewPoster through its widgets. NewPosterForm finds each widget by object name, the
 * tests click and set them, and the dialog's results are read back. Sizes come back in millimetres
 * whichever unit Config holds, while labels, spin box texts and limits follow the unit and the
 * default QLocale. DialogScript answers the file and message dialogs the dialog opens, records
 * each request and returns queued file names. init and cleanup reset the shared units and locale,
 * so one test's settings do not reach the next.
 */
#include "app/config.h"
#include "document/widgets/dlgnewposter.h"
#include "document/widgets/unitdoublespinbox.h"
#include "platform/dialogscript.h"

#include <QtTest>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The dialog's widgets by their object names.
struct NewPosterForm
{
    // Every widget is looked up once, when the form is built; a missing name stops the run through
    // child.
    explicit NewPosterForm(DlgNewPoster &dialog)
        : rbPoster(child<QRadioButton>(dialog, "rbPoster"))
        , rbBanner(child<QRadioButton>(dialog, "rbBanner"))
        , cmbPoster(child<QComboBox>(dialog, "cmbPoster"))
        , dsbBanner(child<UnitDoubleSpinBox>(dialog, "dsbBanner"))
        , gbPaperWidth(child<QGroupBox>(dialog, "gbPaperWidth"))
        , rb23inch(child<QRadioButton>(dialog, "rb23inch"))
        , rb36inch(child<QRadioButton>(dialog, "rb36inch"))
        , rbPortrait(child<QRadioButton>(dialog, "rbPortrait"))
        , rbLandscape(child<QRadioButton>(dialog, "rbLandscape"))
        , wgtPreview(child<QWidget>(dialog, "wgtPreview"))
        , buttonBox(child<QDialogButtonBox>(dialog, "buttonBox"))
    {}

    // qFatal aborts the whole run, so a renamed widget reports its name at once.
    template<typename Widget>
    static Widget *child(DlgNewPoster &dialog, const char *name)
    {
        auto widget = dialog.findChild<Widget *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }

    // The Open... button is the one with ApplyRole; the result is nullptr if no button has that
    // role or that button is not a QPushButton.
    QPushButton *openButton() const
    {
        for (QAbstractButton *button : buttonBox->buttons()) {
            if (buttonBox->buttonRole(button) == QDialogButtonBox::ApplyRole)
                return qobject_cast<QPushButton *>(button);
        }
        return nullptr;
    }

    QRadioButton *rbPoster;
    QRadioButton *rbBanner;
    QComboBox *cmbPoster;
    UnitDoubleSpinBox *dsbBanner;
    QGroupBox *gbPaperWidth;
    QRadioButton *rb23inch;
    QRadioButton *rb36inch;
    QRadioButton *rbPortrait;
    QRadioButton *rbLandscape;
    QWidget *wgtPreview;
    QDialogButtonBox *buttonBox;
};

// Loose thresholds let anti-aliased or shaded pixels still count as blue.
bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 100 && qGreen(pixel) < 100;
}

// All three channels above 240 count as white, allowing slight shading.
bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

} // namespace

class tst_DlgNewPoster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void initialState();
    void chosenSize_data();
    void chosenSize();
    void rowsSetRollAndOrientation();
    void textsFollowUnits_data();
    void textsFollowUnits();
    void commaDecimalLocale();
    void openFile();
    void openFileRefusesMissingFile();
    void previewShowsOrientation();
};

void tst_DlgNewPoster::init()
{
    // Config is shared and the dialog reads the units when it is built, so they are set before
    // every test.
    Config::instance().setUnits(UnitsInches);
}

void tst_DlgNewPoster::cleanup()
{
    Config::instance().setUnits(UnitsInches);
    // The locale is reset too, since commaDecimalLocale sets a German default.
    QLocale::setDefault(QLocale::c());
}

void tst_DlgNewPoster::initialState()
{
    DlgNewPoster dialog;
    NewPosterForm form(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Create New Poster"));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(form.rbPoster->isChecked());
    QVERIFY(form.cmbPoster->isEnabled());
    QCOMPARE(form.cmbPoster->currentIndex(), 0);
    QVERIFY(!form.gbPaperWidth->isEnabled());
    QVERIFY(!form.dsbBanner->isEnabled());
    QVERIFY(form.rb23inch->isChecked());
    QVERIFY(form.rbPortrait->isChecked());
    QCOMPARE(form.wgtPreview->size(), QSize(75, 75));
    QCOMPARE(form.openButton()->text(), QStringLiteral("Open..."));
    QCOMPARE(dialog.filename(), QString());
    // The margins are 25.4 mm, one inch, on each side.
    QCOMPARE(dialog.margins(), QMarginsF(25.4, 25.4, 25.4, 25.4));

    // Choosing Banner switches which controls are active: the size list turns off, and the roll
    // width and banner length turn on.
    form.rbBanner->setChecked(true);
    QVERIFY(!form.cmbPoster->isEnabled());
    QVERIFY(form.gbPaperWidth->isEnabled());
    QVERIFY(form.dsbBanner->isEnabled());
}

void tst_DlgNewPoster::chosenSize_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("wideRoll");
    QTest::addColumn<double>("bannerInches");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("paperWidth");

    // Each row runs in inches, millimetres and points with the same millimetre results, so the
    // chosen size does not depend on the display unit.
    const std::pair<int, const char *> unitRows[]
        = {{UnitsInches, "in"}, {UnitsMillimeters, "mm"}, {UnitsPoints, "pt"}};
    for (const auto &[units, name] : unitRows) {
        QTest::addRow("%s poster 0 portrait", name)
            << units << false << 0 << false << 0.0 << false << 593.725 << 762.0 << 593.725;
        QTest::addRow("%s poster 3 landscape", name)
            << units << false << 3 << false << 0.0 << true << 508.0 << 660.4 << 593.725;
        QTest::addRow("%s poster 4 tiled", name)
            << units << false << 4 << false << 0.0 << false << 1136.65 << 1473.2 << 593.725;
        QTest::addRow("%s poster 6", name)
            << units << false << 6 << false << 0.0 << false << 914.4 << 711.2 << 914.4;
        QTest::addRow("%s poster 9 tiled", name)
            << units << false << 9 << false << 0.0 << false << 1778.0 << 2286.0 << 914.4;
        QTest::addRow("%s banner 4", name)
            << units << true << 0 << false << 4.0 << false << 593.725 << 101.6 << 593.725;
        // A 5-inch banner comes back 101.6 mm long, the same as 4 inches.
        QTest::addRow("%s banner 5 rounds down", name)
            << units << true << 0 << false << 5.0 << false << 593.725 << 101.6 << 593.725;
        // Banners on the wide roll come back 914.4 mm wide.
        QTest::addRow("%s banner 6", name)
            << units << true << 0 << true << 6.0 << false << 914.4 << 152.4 << 914.4;
        // A 172-inch landscape banner comes back 4368.8 mm long, which is 172 × 25.4.
        QTest::addRow("%s banner 172 landscape", name)
            << units << true << 0 << false << 172.0 << true << 593.725 << 4368.8 << 593.725;
        QTest::addRow("%s banner 300", name)
            << units << true << 0 << true << 300.0 << false << 914.4 << 7620.0 << 914.4;
    }
}

void tst_DlgNewPoster::chosenSize()
{
    QFETCH(int, units);
    QFETCH(bool, banner);
    QFETCH(int, row);
    QFETCH(bool, wideRoll);
    QFETCH(double, bannerInches);
    QFETCH(bool, landscape);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, paperWidth);

    Config::instance().setUnits(units);
    DlgNewPoster dialog;
    NewPosterForm form(dialog);
    if (banner) {
        form.rbBanner->setChecked(true);
        (wideRoll ? form.rb36inch : form.rb23inch)->setChecked(true);
        // bannerInches is turned into millimetres and then into the current unit, since the box
        // takes values in that unit.
        form.dsbBanner->setValue(fromMillimeters(units, toMillimeters(UnitsInches, bannerInches)));
    } else {
        form.cmbPoster->setCurrentIndex(row);
    }
    if (landscape)
        form.rbLandscape->setChecked(true);
    form.buttonBox->button(QDialogButtonBox::Ok)->click();

    QCOMPARE(dialog.result(), int(DlgNewPoster::NewPoster));
    // The size is read through both properties and accessors, so each path is checked.
    QCOMPARE(dialog.property("designWidth").toDouble(), width);
    QCOMPARE(dialog.property("designHeight").toDouble(), height);
    QCOMPARE(dialog.designSize(), QSizeF(width, height));
    QCOMPARE(dialog.paperWidth(), paperWidth);
    // orientation is 1 for landscape and 0 for portrait.
    QCOMPARE(dialog.orientation(), landscape ? 1 : 0);
    QCOMPARE(dialog.isBanner(), banner);
    QCOMPARE(dialog.margins(), QMarginsF(25.4, 25.4, 25.4, 25.4));
}

void tst_DlgNewPoster::rowsSetRollAndOrientation()
{
    DlgNewPoster dialog;
    NewPosterForm form(dialog);
    // Landscape is set first, so later rows show whether they keep it or reset it.
    form.rbLandscape->setChecked(true);

    // Row 5 moves to the 36-inch roll but keeps landscape; row 3 switches back to the 23-inch
    // roll.
    form.cmbPoster->setCurrentIndex(5);
    QVERIFY(form.rb36inch->isChecked());
    QVERIFY(form.rbLandscape->isChecked());
    form.cmbPoster->setCurrentIndex(3);
    QVERIFY(form.rb23inch->isChecked());

    // Row 9 disables landscape, forcing portrait on the wide roll.
    form.cmbPoster->setCurrentIndex(9);
    QVERIFY(!form.rbLandscape->isEnabled());
    QVERIFY(form.rbPortrait->isChecked());
    QVERIFY(form.rb36inch->isChecked());

    // With Banner chosen, landscape is available again, and changing the row leaves the roll and
    // orientation alone.
    form.rbBanner->setChecked(true);
    QVERIFY(form.rbLandscape->isEnabled());
    form.cmbPoster->setCurrentIndex(4);
    QVERIFY2(form.rbLandscape->isEnabled(), "rows change nothing while Banner is chosen");
    QVERIFY(form.rb36inch->isChecked());

    // Going back to Poster applies row 4: landscape is disabled and the narrow roll is chosen.
    form.rbPoster->setChecked(true);
    QVERIFY(!form.rbLandscape->isEnabled());
    QVERIFY(form.rb23inch->isChecked());
}

void tst_DlgNewPoster::textsFollowUnits_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("narrowRoll");
    QTest::addColumn<QString>("wideRoll");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<double>("bannerMaximum");
    QTest::addColumn<double>("bannerStep");
    QTest::addColumn<QString>("row0");
    // The banner default of 4 in is 101.6 mm or 288 pt, its step is 2 in and its maximum is 300
    // in, shown in each unit.
    QTest::newRow("inches") << int(UnitsInches) << "23 inches"
                            << "36 inches"
                            << "4.00in" << 300.0 << 2.0 << "23 in x 30 in ";
    QTest::newRow("millimetres") << int(UnitsMillimeters) << "594 millimeters"
                                 << "914 millimeters"
                                 << "101.60mm" << 7620.0 << 50.8 << "594 mm x 762 mm ";
    QTest::newRow("points") << int(UnitsPoints) << "1683 points"
                            << "2592 points"
                            << "288.00pt" << 21600.0 << 144.0 << "1683 pt x 2160 pt ";
}

// Built in one unit, then switched: both ways must end with the same texts.
void tst_DlgNewPoster::textsFollowUnits()
{
    QFETCH(int, units);
    QFETCH(QString, narrowRoll);
    QFETCH(QString, wideRoll);
    QFETCH(QString, banner);
    QFETCH(double, bannerMaximum);
    QFETCH(double, bannerStep);
    QFETCH(QString, row0);

    // Each check builds its own form, so it reads the widgets of whichever dialog it is given.
    const auto check = [&](DlgNewPoster &dialog) {
        NewPosterForm form(dialog);
        QCOMPARE(form.rb23inch->text(), narrowRoll);
        QCOMPARE(form.rb36inch->text(), wideRoll);
        QCOMPARE(form.dsbBanner->text(), banner);
        QCOMPARE(form.dsbBanner->maximum(), bannerMaximum);
        QCOMPARE(form.dsbBanner->singleStep(), bannerStep);
        QCOMPARE(form.cmbPoster->currentText(), row0);
    };

    Config::instance().setUnits(units);
    DlgNewPoster builtInUnit;
    check(builtInUnit);

    // The second dialog is built in another unit and switched afterwards, so its texts must update
    // while it is open.
    Config::instance().setUnits(units == UnitsPoints ? UnitsMillimeters : UnitsPoints);
    DlgNewPoster switched;
    Config::instance().setUnits(units);
    check(switched);
}

void tst_DlgNewPoster::commaDecimalLocale()
{
    // The German locale uses a comma for decimals and a dot for grouping.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Config::instance().setUnits(UnitsPoints);
    DlgNewPoster dialog;
    NewPosterForm form(dialog);
    // Whole numbers in labels carry no group separator ("1.683" would read as a decimal).
    QCOMPARE(form.rb23inch->text(), QStringLiteral("1683 points"));
    QCOMPARE(form.cmbPoster->itemText(9), QStringLiteral("5040 pt x 6480 pt (Tiled)"));

    // Changing the unit after the dialog is built updates the banner box in place, now with a
    // comma.
    Config::instance().setUnits(UnitsMillimeters);
    QCOMPARE(form.dsbBanner->text(), QStringLiteral("101,60mm"));
    form.rbBanner->setChecked(true);
    // The value is in millimetres, the current unit, and designHeight reports the same 152.4.
    form.dsbBanner->setValue(152.4);
    QCOMPARE(form.dsbBanner->text(), QStringLiteral("152,40mm"));
    QCOMPARE(dialog.designHeight(), 152.4);
}

void tst_DlgNewPoster::openFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The file is created empty so the path exists, unlike in openFileRefusesMissingFile.
    const QString path = folder.filePath(QStringLiteral("sign.tzf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    DialogScript script;
    DlgNewPoster dialog;
    NewPosterForm form(dialog);

    // No file name is queued yet, so the open request returns nothing and the dialog treats it as
    // a cancel.
    form.openButton()->click();
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().first().kind, Dialogs::Kind::OpenFile);
    QCOMPARE(script.requests().first().title, QStringLiteral("Open Poster File"));
    QVERIFY2(dialog.filename().isEmpty(), "cancelling chooses nothing");
    QCOMPARE(dialog.result(), int(DlgNewPoster::Cancelled));

    // The queued name answers the next open request; the dialog then finishes once with
    // OpenPoster.
    script.queueFileName(path);
    QSignalSpy finished(&dialog, &QDialog::finished);
    form.openButton()->click();
    QCOMPARE(dialog.filename(), path);
    QCOMPARE(dialog.result(), int(DlgNewPoster::OpenPoster));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(DlgNewPoster::OpenPoster));
    // The file's folder is remembered for the tzf extension.
    QCOMPARE(Config::instance().directoryFor(QStringLiteral("tzf")), folder.path());
}

void tst_DlgNewPoster::openFileRefusesMissingFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The file is never created, so the path does not exist.
    const QString path = folder.filePath(QStringLiteral("gone.tzf"));

    DialogScript script;
    script.queueFileName(path);
    DlgNewPoster dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    NewPosterForm(dialog).openButton()->click();

    // There are two requests: the open dialog, then a Critical message naming the path. The dialog
    // stays open, so finished is never emitted.
    QCOMPARE(script.requests().size(), 2);
    QCOMPARE(script.requests().last().kind, Dialogs::Kind::Critical);
    QCOMPARE(script.requests().last().title, QStringLiteral("Open Poster File"));
    QCOMPARE(script.requests().last().text, QStringLiteral("File '%1' not found.").arg(path));
    QVERIFY(dialog.filename().isEmpty());
    QCOMPARE(finished.size(), 0);
}

// The poster is drawn white on the dark ground, the arrow blue pointing up the poster.
void tst_DlgNewPoster::previewShowsOrientation()
{
    DlgNewPoster dialog;
    NewPosterForm form(dialog);
    // A 300-inch banner is far longer than its roll is wide, so portrait draws a tall, narrow
    // shape in the 75 by 75 preview.
    form.rbBanner->setChecked(true);
    form.dsbBanner->setValue(300);

    QImage preview = form.wgtPreview->grab().toImage();
    QCOMPARE(preview.size(), QSize(75, 75));
    // (37, 3) is at the top of the centre column and (10, 37) is at the left of the middle row.
    QVERIFY2(isWhite(preview.pixel(37, 3)), "a long banner stands tall");
    QVERIFY(!isWhite(preview.pixel(10, 37)));
    QVERIFY2(isBlue(preview.pixel(37, 31)), "the arrow head points up");

    // Landscape turns the shape and the arrow: the top is no longer white, and the arrow head
    // moves right of centre to (44, 37).
    form.rbLandscape->setChecked(true);
    preview = form.wgtPreview->grab().toImage();
    QVERIFY2(isWhite(preview.pixel(10, 37)), "a landscape banner lies across");
    QVERIFY(!isWhite(preview.pixel(37, 10)));
    QVERIFY(!isBlue(preview.pixel(37, 31)));
    QVERIFY2(isBlue(preview.pixel(44, 37)), "the arrow head points right");
}

QTEST_MAIN(tst_DlgNewPoster)
#include "tst_dlgnewposter.moc"
