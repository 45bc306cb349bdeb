#pragma once

#include "items/barcode/barcodeproperties.h"
#include "items/barcode/barcodesettings.h"
#include "items/mergeitem.h"

#include <functional>
#include <optional>

// A barcode shown as a vector outline. Its content is the data to encode and can come from a data
// field by merging. Each rebuild encodes the data anew and turns the symbol into the item's path;
// a rebuild that fails tells the user, shows a frame of the symbol's size and tries no more until
// the item is merged, edited or read again.
class BarcodeItem : public MergeItem
{
public:
    // Asks the user for new properties, starting from the current ones; none when cancelled.
    using Editor
        = std::function<std::optional<BarcodeProperties>(const BarcodeProperties &current)>;

    explicit BarcodeItem(Layer *layer);

    // The program's barcode settings, which every rebuild uses.
    static void setSettings(const BarcodeSettings &settings);
    static BarcodeSettings settings();
    // Installs the editor that editProperties() runs; the main window installs its dialog.
    static void setEditor(Editor editor);

    int type() const override;
    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    bool rebuild() override;
    void setScale(const QPointF &scale) override;
    void setEffects(quint16 code) override;
    void setContent(const QString &content) override;
    // 0 when the value was shown, 2 when it could not be encoded, 1 for another field.
    int mergeValue(const QString &name, const QString &value) override;

    BarcodeProperties properties() const;
    // Applies every property and tries to build the symbol, even after a failed build.
    bool setProperties(const BarcodeProperties &properties);
    // Lets the user edit the properties and records the change as one step.
    void editProperties();

    int symbology() const { return m_symbology; }
    bool isValid() const { return m_valid; }
    bool printsText() const { return m_printText; }
    QFont textFont() const { return m_font; }
    bool isTextAbove() const { return m_textAbove; }
    int textAlignment() const { return m_textAlignment; }
    bool hasCheckDigit() const { return m_checkDigit; }
    QString ratio() const { return m_ratio; }
    int ecLevel() const { return m_ecLevel; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void fallBack();

    static Editor s_editor;

    int m_symbology = 0;
    bool m_valid = true;
    bool m_printText = false;
    QFont m_font{QStringLiteral("Arial")};
    bool m_textAbove = false;
    int m_textAlignment = 0;
    bool m_checkDigit = false;
    QString m_ratio;
    int m_ecLevel = 0;
    int m_columns = 0;
    int m_rows = 0;
    // Set once the fields were read or given: an item just made has nothing to build yet.
    bool m_configured = false;
    // Set while fields change together: the symbol is built once they all are known.
    bool m_deferRebuild = false;
};
