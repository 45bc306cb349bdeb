#pragma once

#include "items/pathitem.h"

#include <QString>
#include <QStringList>

struct ShapeState;

// A stock shape (rectangle, polygons, star, oval, lines) drawn in a 10 × 10 box and sized by the
// item's scale, so the outline keeps its proportions and the stroke its width.
class ShapeItem : public PathItem
{
public:
    explicit ShapeItem(Layer *layer);

    int type() const override { return ShapeItemType; }
    CanvasItem *clone(Layer *layer) const override;
    bool readBody(QDataStream &stream, uint version) override;
    void write(QDataStream &stream) const override;
    bool rebuild() override;
    QPainterPath shape() const override;

    QString shapeName() const { return m_shapeName; }
    QPainterPath sourcePath() const { return m_sourcePath; }
    // Draws the stock shape of that name. An unknown name shows a warning, keeps the name and
    // the drawing the item had and answers false.
    bool setShapeName(const QString &name);

    void getShapeState(ShapeState &state) const;
    void applyShapeState(const ShapeState &state, uint fields);

    // A new shape as the item palette makes it: no layer, the given defaults with the name
    // replaced, and the 10 × 10 box enlarged to 254 × 254 (at pen width 0).
    static ShapeItem *createForPalette(const QString &name, const ShapeState &defaults);

    // Collects the unknown shape names of the items read while it lives, instead of warning
    // once per item, and shows one warning listing them when it ends. Readers without one
    // (fuzzers, tools) read unknown names without any warning.
    class ReadWarning
    {
    public:
        ReadWarning();
        ~ReadWarning();
        ReadWarning(const ReadWarning &) = delete;
        ReadWarning &operator=(const ReadWarning &) = delete;

        QStringList unknownNames() const { return m_unknownNames; }
        // Forgets the names, e.g. when the read failed and its error is all the user needs.
        void dismiss() { m_unknownNames.clear(); }

    private:
        friend class ShapeItem;
        QStringList m_unknownNames;
        ReadWarning *m_outer;
    };

private:
    static void warnUnknownName(const QString &names);

    QString m_shapeName;
    QPainterPath m_sourcePath;
};
