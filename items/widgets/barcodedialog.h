#pragma once

#include "items/barcode/barcodeproperties.h"

#include <QDialog>
#include <QPointF>

#include <optional>

class BarcodeItem;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class Scene;

// The "Barcode" dialog: the symbology, the data, the check digit, the human-readable line and
// the two-dimensional options of one barcode, with a preview. Data that cannot be encoded is
// named under the preview and OK stays disabled, so only symbols that build are accepted. Values
// the user leaves alone are answered as they came in, even where the controls cannot show them.
class BarcodeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BarcodeDialog(QWidget *parent = nullptr);

    void setProperties(const BarcodeProperties &properties);
    BarcodeProperties properties() const;
    // Why the current choice cannot be encoded; empty when it can.
    QString problem() const { return m_problem; }

    // Shows the properties and answers the edited ones, or nothing when cancelled.
    std::optional<BarcodeProperties> edit(const BarcodeProperties &properties);

    // What the palette calls: asks for a new barcode of that symbology, starting from the
    // defaults of its kind, and puts it on the current layer centred at `centre`, as one undo
    // step. Answers the item, or null when the user cancelled or the layer takes no items.
    static BarcodeItem *createBarcode(Scene *scene, int symbology, const QPointF &centre,
                                      QWidget *parent = nullptr);
    // The properties a new barcode of that symbology starts from.
    static BarcodeProperties initialProperties(int symbology);
    // A barcode with those properties and the defaults of its kind, in no layer.
    static BarcodeItem *newBarcode(const BarcodeProperties &properties);
    // Asks for a new barcode of that symbology; answers it in no layer, or null when cancelled.
    static BarcodeItem *askForBarcode(int symbology, QWidget *parent = nullptr);
    // The width of a new barcode on the poster, in millimetres.
    static constexpr double linearWidth = 60.0;
    static constexpr double twoDimensionalWidth = 30.0;

private:
    void symbologyChanged();
    void refresh();
    void updatePreview(const QPainterPath &path, bool twoDimensional);
    int currentSymbology() const;

    BarcodeProperties m_initial;
    QString m_shownFontFamily;
    int m_previousSymbology = 0;
    QString m_problem;

    QComboBox *m_symbology;
    QLineEdit *m_data;
    QCheckBox *m_checkDigit;
    QGroupBox *m_textGroup;
    QCheckBox *m_printText;
    QComboBox *m_textPosition;
    QComboBox *m_textAlignment;
    QFontComboBox *m_font;
    QGroupBox *m_twoDimensionalGroup;
    QSpinBox *m_ecLevel;
    QSpinBox *m_columns;
    QSpinBox *m_rows;
    QLabel *m_preview;
    QLabel *m_problemLabel;
    QDialogButtonBox *m_buttons;
};
