#pragma once

#include "document/iunitconvertable.h"

#include <QAbstractListModel>

// The printer's poster sizes as a read-only list, each row shown in the model's unit, e.g.
// "23 in x 30 in " or "45 in x 58 in (Tiled)".
class VexaPosterSizeModel : public QAbstractListModel, public IUnitConvertable
{
    Q_OBJECT

public:
    explicit VexaPosterSizeModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Always the factor from inches, the unit of the size table, to the model's unit.
    double factor() const { return m_factor; }
    int precision() const { return m_precision; }

    bool applyUnitFactor(double factor) override;

public Q_SLOTS:
    bool convertTo(int toUnits) override;

private:
    void announceTextsChanged();

    double m_factor = 1.0;
    int m_precision = 0;
};
