/*
 * Checks how the export dialog keeps its path field, format combo box, resolution box and OK
 * button in step. It also checks how the browse button fills the path through the scripted file
 * dialog. Widgets are found by object name and driven directly, then read back through format()
 * and path().
 */
#include "export/widgets/exportdialog.h"
#include "platform/dialogscript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using Format = PosterExporter::Format;
// Registers the format enum so QTest data columns and QTEST can hold it.
Q_DECLARE_METATYPE(PosterExporter::Format)

class tst_ExportDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedPathPicksType_data();
    void typedPathPicksType();
    void typeReplacesExtension();
    void browseFillsThePath();
};

void tst_ExportDialog::typedPathPicksType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("resolutionEnabled");

    // The extension picks the format regardless of case; among these rows, only PNG enables the
    // resolution box.
    QTest::newRow("png in capitals") << "/tmp/a.PNG" << Format::Png << "/tmp/a.PNG" << true;
    QTest::newRow("svg") << "/tmp/a.svg" << Format::Svg << "/tmp/a.svg" << false;
    // Without a known extension the format stays PDF, as the start path had, and .pdf is appended,
    // e.g. /tmp/a.b becomes /tmp/a.b.pdf.
    QTest::newRow("no extension keeps the type, adds its extension")
        << "/tmp/a" << Format::Pdf << "/tmp/a.pdf" << false;
    QTest::newRow("other extension") << "/tmp/a.b" << Format::Pdf << "/tmp/a.b.pdf" << false;
}

void tst_ExportDialog::typedPathPicksType()
{
    QFETCH(QString, typed);
    ExportDialog dialog(QStringLiteral("/tmp/start.pdf"));
    dialog.findChild<QLineEdit *>(QStringLiteral("pathEdit"))->setText(typed);
    QTEST(dialog.format(), "format");
    QTEST(dialog.path(), "path");
    QTEST(dialog.findChild<QSpinBox *>(QStringLiteral("resolutionBox"))->isEnabled(),
          "resolutionEnabled");
}

void tst_ExportDialog::typeReplacesExtension()
{
    ExportDialog dialog(QStringLiteral("/tmp/poster.pdf"));
    auto *formatBox = dialog.findChild<QComboBox *>(QStringLiteral("formatBox"));
    auto *resolutionBox = dialog.findChild<QSpinBox *>(QStringLiteral("resolutionBox"));
    QCOMPARE(resolutionBox->value(), 150);
    QCOMPARE(resolutionBox->minimum(), 72);
    QCOMPARE(resolutionBox->maximum(), 600);

    // Picking PNG in the combo box rewrites the path's extension and enables the resolution box.
    formatBox->setCurrentIndex(formatBox->findData(int(Format::Png)));
    QCOMPARE(dialog.path(), QStringLiteral("/tmp/poster.png"));
    QVERIFY(resolutionBox->isEnabled());

    auto *pathEdit = dialog.findChild<QLineEdit *>(QStringLiteral("pathEdit"));
    pathEdit->clear();
    // An empty path disables OK.
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->isEnabled());
}

void tst_ExportDialog::browseFillsThePath()
{
    DialogScript script;
    // The queued name answers the next file dialog.
    script.queueFileName(QStringLiteral("/tmp/chosen.svg"));
    ExportDialog dialog(QStringLiteral("/tmp/poster.pdf"));
    dialog.findChild<QPushButton *>(QStringLiteral("browseButton"))->click();
    QCOMPARE(script.requests().size(), 1);
    // The file dialog is given the dialog's current path as its starting point.
    QCOMPARE(script.requests().constFirst().text, QStringLiteral("/tmp/poster.pdf"));
    QCOMPARE(dialog.path(), QStringLiteral("/tmp/chosen.svg"));
    QCOMPARE(dialog.format(), Format::Svg);

    // No name is queued now, so the second browse gets no answer and the path stays.
    script.clearRequests();
    dialog.findChild<QPushButton *>(QStringLiteral("browseButton"))->click(); // cancelled
    QCOMPARE(dialog.path(), QStringLiteral("/tmp/chosen.svg"));
}

QTEST_MAIN(tst_ExportDialog)
#include "tst_exportdialog.moc"
