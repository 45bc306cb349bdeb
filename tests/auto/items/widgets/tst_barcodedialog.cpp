/*
 * Tests the barcode dialog: making a barcode through its modal dialog, how it handles stored
 * property values, and how configuration settings reach barcode items. answerDialog answers the
 * modal runs and must be queued before the call that opens the dialog. init restores the
 * configuration defaults before each test so that changed settings do not carry over.
 */
#include "app/config.h"
#include "document/scene.h"
#include "document/undo/history.h"
#include "items/barcodeitem.h"
#include "items/widgets/barcodedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <limits>

namespace {

BarcodeProperties qrCode(const QString &content)
{
    // Starts from the two-dimensional defaults and sets symbology 58 and the content; callers may
    // change the symbology afterwards, as the pdf417 case does with 55.
    BarcodeProperties properties = BarcodeProperties::twoDimensionalDefault();
    properties.symbology = 58;
    properties.content = content;
    return properties;
}

// Answers the modal Barcode dialog once it shows: picks the symbology, types the data, presses
// OK (or Cancel when `symbology` is 0).
void answerDialog(int symbology, const QString &data)
{
    // A zero-delay timer fires only once the event loop runs, which happens inside the modal
    // dialog that the next createBarcode opens, so the lambda finds that dialog as the active
    // modal widget.
    QTimer::singleShot(0, [symbology, data] {
        auto *dialog = qobject_cast<BarcodeDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (symbology == 0) {
            dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
            return;
        }
        auto *symbologies = dialog->findChild<QComboBox *>(QStringLiteral("cbSymbology"));
        // Searches the combo box by item data, so the symbology number, not the entry's position,
        // picks the entry.
        symbologies->setCurrentIndex(symbologies->findData(symbology));
        dialog->findChild<QLineEdit *>(QStringLiteral("leData"))->setText(data);
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
}

} // namespace

class TestBarcodeDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void createFromDialog();
    void dialogRefusesAndKeepsStoredValues();
    void settingsReachBarcodes();
};

void TestBarcodeDialog::init()
{
    Config::instance().setDefaults();
}

void TestBarcodeDialog::createFromDialog()
{
    Scene scene;
    scene.setPosterSize(QSizeF(300, 200));
    // A cancelled dialog gives null and leaves no undo step.
    answerDialog(0, QString());
    QVERIFY(!BarcodeDialog::createBarcode(&scene, 20, QPointF(150, 100)));
    QCOMPARE(scene.history()->undoCount(), 0);

    answerDialog(58, QStringLiteral("Tessaly"));
    BarcodeItem *item = BarcodeDialog::createBarcode(&scene, 20, QPointF(150, 100));
    QVERIFY(item);
    QCOMPARE(item->type(), int(TwoDBarcodeItemType));
    QCOMPARE(item->content(), QStringLiteral("Tessaly"));
    QVERIFY(item->isValid());
    QCOMPARE(scene.canvasItems(), QList<CanvasItem *>{item});
    QVERIFY(item->graphicsItem()->isSelected());
    // The position is the top-left corner, so the centre check shows the barcode is centred on the
    // point passed in.
    const QRectF placed(item->position(), item->size());
    QCOMPARE(placed.center(), QPointF(150, 100));
    QCOMPARE(placed.width(), BarcodeDialog::twoDimensionalWidth);
    QCOMPARE(placed.height(), BarcodeDialog::twoDimensionalWidth);

    QCOMPARE(scene.history()->undoCount(), 1);
    // One undo removes the item, and redo puts back the same object.
    QVERIFY(scene.history()->undo());
    QVERIFY(scene.canvasItems().isEmpty());
    QVERIFY(scene.history()->redo());
    QCOMPARE(scene.canvasItems(), QList<CanvasItem *>{item});

    // A linear barcode from its palette entry starts with that kind's sample data.
    answerDialog(13, QStringLiteral("400638133393"));
    BarcodeItem *linear = BarcodeDialog::createBarcode(&scene, 13, QPointF(100, 50));
    QVERIFY(linear);
    QCOMPARE(linear->type(), int(LinearBarcodeItemType));
    // A linear barcode is half as high as it is wide.
    QCOMPARE(linear->size(), QSizeF(BarcodeDialog::linearWidth, BarcodeDialog::linearWidth / 2));
}

void TestBarcodeDialog::dialogRefusesAndKeepsStoredValues()
{
    BarcodeDialog dialog;
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
    BarcodeProperties ean = BarcodeProperties::linearDefault();
    ean.symbology = 13;
    ean.content = QStringLiteral("12345");
    dialog.setProperties(ean);
    // Content of 5 characters for symbology 13 gives this problem text and keeps OK disabled until
    // 12 characters are typed.
    QCOMPARE(
        dialog.problem(),
        QStringLiteral("Mismatch between required text length (12) and actual text length (5)"));
    QVERIFY(!ok->isEnabled());
    dialog.findChild<QLineEdit *>(QStringLiteral("leData"))
        ->setText(QStringLiteral("123456789012"));
    QVERIFY(dialog.problem().isEmpty());
    QVERIFY(ok->isEnabled());

    BarcodeProperties pdf417 = qrCode(QStringLiteral("PDF417"));
    pdf417.symbology = 55;
    pdf417.ecLevel = 1000;
    pdf417.columns = -5;
    pdf417.rows = std::numeric_limits<int>::max();
    pdf417.textAlignment = 7;
    pdf417.font = QFont(QStringLiteral("A family nobody has"), 33);
    // These values lie outside what the widgets offer, yet properties() gives all of them back
    // unchanged, and editing one control changes only its own field.
    dialog.setProperties(pdf417);
    QCOMPARE(dialog.properties(), pdf417);
    dialog.findChild<QLineEdit *>(QStringLiteral("leData"))->setText(QStringLiteral("Changed"));
    BarcodeProperties expected = pdf417;
    expected.content = QStringLiteral("Changed");
    QCOMPARE(dialog.properties(), expected);
    // A value the user sets is taken.
    dialog.findChild<QSpinBox *>(QStringLiteral("sbColumns"))->setValue(4);
    expected.columns = 4;
    QCOMPARE(dialog.properties(), expected);
}

void TestBarcodeDialog::settingsReachBarcodes()
{
    Config &config = Config::instance();
    config.setBarcodeEscape(false);
    config.setCodabarStartStop(QStringLiteral("C&D"));
    QCOMPARE(BarcodeItem::settings().translateEscapes, false);
    QCOMPARE(BarcodeItem::settings().codabarStartStop, QStringLiteral("C&D"));
    // setDefaults restores both settings, and BarcodeItem::settings() shows the change at once.
    config.setDefaults();
    QCOMPARE(BarcodeItem::settings().translateEscapes, true);
    QCOMPARE(BarcodeItem::settings().codabarStartStop, QStringLiteral("A&B"));
}

QTEST_MAIN(TestBarcodeDialog)
#include "tst_barcodedialog.moc"
