/*
 * Drives the options dialog through its child widgets, found by object name, and checks what
 * reaches the Config singleton and the INI settings file after OK, Cancel or Restore Defaults.
 * Each test starts in init with the settings file deleted, Config reset to defaults and a fresh
 * DialogScript. The script answers message and file boxes from queued replies and records every
 * box the dialog asks for. Tests read those recorded requests to see which questions were asked,
 * and read Config to see what was accepted. Cleanup puts back the application font, which some
 * tests change through the dialog.
 */
#include "app/config.h"
#include "app/optionsdialog.h"
#include "platform/dialogscript.h"

#include "repositoryschema.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Looks up a descendant of type T by object name. A missing name ends the whole test run through
// qFatal instead of returning null, so callers use the result without checking it.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Builds the same user-scope INI QSettings that the program uses, only to read its fileName, so
// tests can delete, read or block that file on disk.
QString settingsPath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brantwell"),
                     QStringLiteral("Tessaly"))
        .fileName();
}

void pressOk(OptionsDialog &dialog)
{
    // Clicks the real Ok button of "buttonBox", so the dialog's own accept path runs as it would
    // for a user.
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

void selectRow(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // On no exact match, QVERIFY2 records a failure with the text as its message and returns from
    // this helper, so the current row is left unchanged.
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
}

} // namespace

class tst_OptionsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void okWithoutEditsChangesNothing();
    void gridSpinBoxesFollowUnit_data();
    void gridSpinBoxesFollowUnit();
    void unitChangeNeedsOk();
    void editedFontIsWritten();
    void styleFallsBackToFirst();
    void interfaceFontSteps_data();
    void interfaceFontSteps();
    void restoreDefaults_data();
    void restoreDefaults();
    void repositoryPathIsVerified_data();
    void repositoryPathIsVerified();
    void failedSaveIsReported();

private:
    // Created in init and deleted in cleanup. Answers are queued on it before the action that
    // opens a box, and requests() is read afterwards.
    DialogScript *m_dialogs = nullptr;
    // Saved in init so cleanup can undo changes the interface font buttons make to
    // QApplication::font.
    QFont m_applicationFont;
};

void tst_OptionsDialog::init()
{
    // With no stored settings, every test starts from the same state. failedSaveIsReported relies
    // on this before it puts a folder in the file's place.
    QFile::remove(settingsPath());
    m_applicationFont = QApplication::font();
    // The singleton outlives each test, so its in-memory values are reset here as well as on disk.
    Config::instance().setDefaults();
    m_dialogs = new DialogScript;
}

void tst_OptionsDialog::cleanup()
{
    delete m_dialogs;
    m_dialogs = nullptr;
    QApplication::setFont(m_applicationFont);
}

void tst_OptionsDialog::okWithoutEditsChangesNothing()
{
    Config &config = Config::instance();
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(72);
    font.setUnderline(true);
    config.setDefaultFont(font);
    // Spacings the spin boxes would round or clamp.
    config.setUnits(UnitsInches);
    // Inch spin boxes show 3 decimals (see the data rows below), so 0.0625 could only be displayed
    // rounded.
    config.setGridSizeFor(UnitsInches, QSizeF(0.0625, 0.0625));
    // Millimetre boxes range from 0.1 to 250, so 300 is above the maximum and 0.05 below the
    // minimum. Passing this test means OK without edits did not copy the clamped box values back.
    config.setGridSizeFor(UnitsMillimeters, QSizeF(300, 0.05));

    OptionsDialog dialog;
    dialog.show();
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(config.defaultFont().family(), QString("Arial"));
    QCOMPARE(config.defaultFont().pointSizeF(), 72.0);
    QVERIFY(config.defaultFont().underline());
    QCOMPARE(config.gridSizeFor(UnitsInches), QSizeF(0.0625, 0.0625));
    QCOMPARE(config.gridSizeFor(UnitsMillimeters), QSizeF(300, 0.05));
    // An untouched dialog asks no confirmation or warning box at all.
    QVERIFY(m_dialogs->requests().isEmpty());

    // The settings file holds the same values.
    QSettings stored(settingsPath(), QSettings::IniFormat);
    QCOMPARE(stored.value("config/fontFamily").toString(), QString("Arial"));
    QCOMPARE(stored.value("config/fontUnderline").toBool(), true);
}

void tst_OptionsDialog::gridSpinBoxesFollowUnit_data()
{
    // Each row names the unit radio button to click and what both grid spin boxes must then show,
    // starting from millimetres.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("spacing");

    // The spacings are one length in each unit: 0.5 in × 25.4 = 12.7 mm, and 0.5 in × 72 = 36 pt.
    QTest::newRow("millimetres") << "rbMillimeters" << 1 << 0.1 << 250.0 << 2.0 << 12.7;
    QTest::newRow("inches") << "rbInches" << 3 << 0.001 << 10.0 << 0.125 << 0.5;
    QTest::newRow("points") << "rbPoints" << 0 << 1.0 << 720.0 << 9.0 << 36.0;
}

void tst_OptionsDialog::gridSpinBoxesFollowUnit()
{
    QFETCH(QString, button);
    QFETCH(int, decimals);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(double, spacing);

    // Because the start is millimetres, the millimetres row clicks the button that is already
    // checked and still expects the full setup.
    Config::instance().setUnits(UnitsMillimeters);
    OptionsDialog dialog;
    child<QRadioButton>(&dialog, qPrintable(button))->click();
    // The horizontal and vertical boxes must both follow the unit.
    for (const char *name : {"dsbHGridSize", "dsbVGridSize"}) {
        auto *box = child<QDoubleSpinBox>(&dialog, name);
        QCOMPARE(box->decimals(), decimals);
        QCOMPARE(box->minimum(), minimum);
        QCOMPARE(box->maximum(), maximum);
        QCOMPARE(box->singleStep(), step);
        QCOMPARE(box->value(), spacing);
    }
}

void tst_OptionsDialog::unitChangeNeedsOk()
{
    Config &config = Config::instance();
    config.setUnits(UnitsMillimeters);
    {
        OptionsDialog dialog;
        child<QRadioButton>(&dialog, "rbPoints")->click();
        // reject closes the dialog as Cancel. Config still reads millimetres, so clicking a radio
        // button alone writes nothing.
        dialog.reject();
        QCOMPARE(config.units(), int(UnitsMillimeters));
    }
    OptionsDialog dialog;
    child<QRadioButton>(&dialog, "rbPoints")->click();
    child<QDoubleSpinBox>(&dialog, "dsbHGridSize")->setValue(45);
    pressOk(dialog);
    QCOMPARE(config.units(), int(UnitsPoints));
    QCOMPARE(config.gridSizeFor(UnitsPoints).width(), 45.0);
    // 36 is the points spacing of the untouched vertical box, so only the edited box changed.
    QCOMPARE(config.gridSizeFor(UnitsPoints).height(), 36.0);
}

void tst_OptionsDialog::editedFontIsWritten()
{
    Config &config = Config::instance();
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(72);
    font.setUnderline(true);
    config.setDefaultFont(font);

    OptionsDialog dialog;
    // These family and style names must exist on the machine running the test; otherwise selectRow
    // records a failure.
    selectRow(child<QListWidget>(&dialog, "lwFontFamilies"), "Liberation Serif");
    selectRow(child<QListWidget>(&dialog, "lwFontStyles"), "Bold");
    auto *size = child<QLineEdit>(&dialog, "txtFontSize");
    size->clear();
    QTest::keyClicks(size, "3");
    // An unfinished size keeps the current one.
    pressOk(dialog);
    QCOMPARE(config.defaultFont().family(), QString("Liberation Serif"));
    QCOMPARE(config.defaultFont().weight(), QFont::Bold);
    // The size typed as "3" was left as 72, so only family and style came from the edit.
    QCOMPARE(config.defaultFont().pointSizeF(), 72.0);
    // Underline has no widget in this path, but it is carried over from the stored font through
    // the family and style change.
    QVERIFY(config.defaultFont().underline());
}

void tst_OptionsDialog::styleFallsBackToFirst()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setItalic(true);
    font.setPointSize(24);
    Config::instance().setDefaultFont(font);
    OptionsDialog dialog;
    // On opening, the fields show the stored font's style name and its whole point size.
    QCOMPARE(child<QLineEdit>(&dialog, "txtFontStyle")->text(), QString("Bold Italic"));
    QCOMPARE(child<QLineEdit>(&dialog, "txtFontSize")->text(), QString("24"));
    auto *styles = child<QListWidget>(&dialog, "lwFontStyles");
    selectRow(child<QListWidget>(&dialog, "lwFontFamilies"), "DejaVu Sans");
    QVERIFY(styles->count() > 0);
    // This guard makes the case real: the new family must lack the old style. Only then is the
    // fallback to the list's first style exercised.
    QVERIFY(!styles->findItems("Bold Italic", Qt::MatchExactly).size());
    QCOMPARE(child<QLineEdit>(&dialog, "txtFontStyle")->text(), styles->item(0)->text());
}

void tst_OptionsDialog::interfaceFontSteps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("to");

    // Steps are not fixed increments. 50 goes straight to 72, 72 and 6 stay put at the top and
    // bottom, and reset gives 9 whatever the starting size.
    QTest::newRow("9 up") << 9 << "tbtnUiFontSizeIncrease" << 10;
    QTest::newRow("13 up") << 13 << "tbtnUiFontSizeIncrease" << 14;
    QTest::newRow("50 up") << 50 << "tbtnUiFontSizeIncrease" << 72;
    QTest::newRow("72 up") << 72 << "tbtnUiFontSizeIncrease" << 72;
    QTest::newRow("9 down") << 9 << "tbtnUiFontSizeDecrease" << 8;
    QTest::newRow("13 down") << 13 << "tbtnUiFontSizeDecrease" << 12;
    QTest::newRow("6 down") << 6 << "tbtnUiFontSizeDecrease" << 6;
    QTest::newRow("reset") << 20 << "tbtnUiFontSizeReset" << 9;
}

void tst_OptionsDialog::interfaceFontSteps()
{
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(int, to);

    QFont font = QApplication::font();
    font.setPointSize(from);
    // Set before the dialog is built, so the dialog starts from this size.
    QApplication::setFont(font);
    OptionsDialog dialog;
    child<QToolButton>(&dialog, qPrintable(button))->click();
    QCOMPARE(QApplication::font().pointSize(), to);
    // The "pointSize" spin box must show the same size as the application font.
    QCOMPARE(child<QSpinBox>(&dialog, "pointSize")->value(), to);
    // Cancel keeps the change; it is saved at exit.
    dialog.reject();
    QCOMPARE(QApplication::font().pointSize(), to);
}

void tst_OptionsDialog::restoreDefaults_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void tst_OptionsDialog::restoreDefaults()
{
    QFETCH(bool, yes);
    Config &config = Config::instance();
    // The stored value is false, and the checkbox is then ticked without OK. This is the
    // unaccepted edit that the reset must drop.
    config.setShowRulers(false);
    OptionsDialog dialog;
    auto *rulers = child<QCheckBox>(&dialog, "cbShowRulers");
    rulers->setChecked(true);
    // Queued before the click, because the confirmation box is asked during the click itself.
    m_dialogs->queueButton(yes ? QMessageBox::Yes : QMessageBox::No);
    child<QDialogButtonBox>(&dialog, "buttonBox")
        ->button(QDialogButtonBox::RestoreDefaults)
        ->click();
    QCOMPARE(m_dialogs->requests().size(), 1);
    QCOMPARE(m_dialogs->requests().at(0).title, QString("Reset all settings"));
    QCOMPARE(m_dialogs->requests().at(0).text,
             QString("Are you sure you want to reset all your settings?"));
    // Either way the fields show the settings again, discarding the unaccepted edit.
    QCOMPARE(config.isShowRulers(), yes);
    QCOMPARE(rulers->isChecked(), yes);
}

void tst_OptionsDialog::repositoryPathIsVerified_data()
{
    // Rows cross how the path arrives (typed into the field or picked with Browse) with whether
    // the file is a real repository.
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("repository");

    QTest::newRow("typed repository") << true << true;
    QTest::newRow("typed other file") << true << false;
    QTest::newRow("browsed repository") << false << true;
    QTest::newRow("browsed other file") << false << false;
}

void tst_OptionsDialog::repositoryPathIsVerified()
{
    QFETCH(bool, typed);
    QFETCH(bool, repository);

    QTemporaryDir folder;
    // A folder name outside ASCII reaches the library intact.
    QVERIFY(QDir(folder.path()).mkdir(QString::fromUtf8("Bibliothèque")));
    // The file name also contains a space.
    const QString path = folder.filePath(QString::fromUtf8("Bibliothèque/clip art.db"));
    if (repository) {
        QString error;
        // Creates a genuine repository with FTS5 full text; if creation fails, its error text
        // becomes the failure message.
        QVERIFY2(RepositorySchema::create(path, RepositorySchema::FullText::Fts5, &error),
                 qPrintable(error));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a repository");
    }
    Config &config = Config::instance();
    const QString before = config.resourceDB();
    // A typed relative path is resolved against this working folder.
    QDir::setCurrent(folder.path());

    OptionsDialog dialog;
    dialog.show();
    auto *field = child<QLineEdit>(&dialog, "txtResourceDbPath");
    if (typed) {
        // Typed relative to the working folder; stored absolute.
        field->setText(QString::fromUtf8("Bibliothèque/clip art.db"));
    } else {
        // The queued name is returned by the Open File request, so no real file box appears.
        m_dialogs->queueFileName(path);
        child<QPushButton>(&dialog, "btnBrowseResourceDb")->click();
        QCOMPARE(m_dialogs->requests().at(0).kind, Dialogs::Kind::OpenFile);
        QCOMPARE(m_dialogs->requests().at(0).title, QString("Open File"));
    }
    pressOk(dialog);
    if (repository) {
        // In both the typed and browsed cases the stored value is the absolute path.
        QCOMPARE(config.resourceDB(), path);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        return;
    }
    // A rejected path leaves the earlier setting in Config.
    QCOMPARE(config.resourceDB(), before);
    // constLast, because in the browsed case the file box request comes first.
    const DialogScript::Request &box = m_dialogs->requests().constLast();
    QCOMPARE(box.kind, Dialogs::Kind::Critical);
    QCOMPARE(box.title, QString("Invalid schema"));
    QCOMPARE(box.text, QString("Repository at new path does not match expected schema."));
    // A typed path keeps the dialog open; a browsed one never reached the field.
    QCOMPARE(dialog.isVisible(), typed);
    if (!typed)
        QCOMPARE(field->text(), before);
}

void tst_OptionsDialog::failedSaveIsReported()
{
    // A folder where the settings file should be makes it impossible to write.
    QFile::remove(settingsPath());
    // mkpath creates a folder at the settings file's path, so the file itself cannot be written.
    QVERIFY(QDir().mkpath(settingsPath()));
    OptionsDialog dialog;
    dialog.show();
    // Flipping whatever the current value is guarantees there is a change to save.
    child<QCheckBox>(&dialog, "cbShowRulers")->setChecked(!Config::instance().isShowRulers());
    pressOk(dialog);
    // Checked before constLast, which needs at least one request.
    QVERIFY(!m_dialogs->requests().isEmpty());
    QCOMPARE(m_dialogs->requests().constLast().kind, Dialogs::Kind::Warning);
    QCOMPARE(m_dialogs->requests().constLast().text, QString("The settings could not be saved."));
    // Removed here because init's QFile::remove cannot delete a folder, so later tests would
    // otherwise fail to save.
    QDir().rmdir(settingsPath());
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(tst_OptionsDialog)
#include "tst_optionsdialog.moc"
