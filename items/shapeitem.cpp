#include "shapeitem.h"

#include "document/file/boundedread.h"
#include "items/shapestate.h"
#include "items/stockshapes.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QPainterPathStroker>

#include <algorithm>

namespace {

// Unknown names of one read are listed up to this many in the warning.
constexpr int maximumListedNames = 10;

ShapeItem::ReadWarning *s_readWarning = nullptr;

} // namespace

ShapeItem::ShapeItem(Layer *layer)
    : PathItem(layer)
{
    setOutputMode(false);
}

CanvasItem *ShapeItem::clone(Layer *layer) const
{
    // The name is copied as it is, also an unknown one, so copies never warn and keep it.
    auto *copy = new ShapeItem(layer);
    copy->m_shapeName = m_shapeName;
    copy->m_sourcePath = m_sourcePath;
    // Copying the effects rebuilds the drawn path from the source path.
    copy->copyFrom(*this);
    return copy;
}

bool ShapeItem::setShapeName(const QString &name)
{
    const QPainterPath found = StockShapes::path(name);
    if (found.isEmpty()) {
        warnUnknownName(name);
        return false;
    }
    m_sourcePath = found;
    m_shapeName = name;
    return rebuild();
}

void ShapeItem::warnUnknownName(const QString &names)
{
    Dialogs::warning(nullptr, QCoreApplication::translate("ShapeItem", "Warning"),
                     QCoreApplication::translate("ShapeItem", "Shape \"%1\" not found").arg(names));
}

bool ShapeItem::rebuild()
{
    if (m_sourcePath.isEmpty())
        return false;
    setBasePath(m_sourcePath);
    rebuildPath(false);
    return true;
}

QPainterPath ShapeItem::shape() const
{
    const QPainterPath drawn = path();
    if (drawn.elementCount() == 2)
        return PathItem::shape();
    // The stroke is drawn in device units while the path is scaled, so the hit band around the
    // outline is the pen width divided by the scale, not the pen width in item units.
    const QPointF factors = scale();
    const double smaller = std::min(factors.x(), factors.y());
    QPainterPathStroker stroker;
    stroker.setWidth(smaller > 0.0 ? std::max(penWidth() / smaller, 1e-8) : 1e-8);
    stroker.setCapStyle(Qt::PenCapStyle(capStyle()));
    stroker.setJoinStyle(Qt::PenJoinStyle(joinStyle()));
    stroker.setMiterLimit(miterLimit());
    QPainterPath area = stroker.createStroke(drawn);
    area.addPath(drawn);
    return area;
}

bool ShapeItem::readBody(QDataStream &stream, uint version)
{
    if (!PathItem::readBody(stream, version))
        return false;
    QString name;
    if (!BoundedRead::readString(stream, name))
        return false;
    // A name this program does not know (a damaged or newer file) is kept, so saving the poster
    // again does not lose it; the item then draws nothing.
    m_shapeName = name;
    m_sourcePath = StockShapes::path(name);
    if (m_sourcePath.isEmpty()) {
        // One name beyond the listed ones is enough to show that there were more.
        if (s_readWarning && s_readWarning->m_unknownNames.size() <= maximumListedNames
            && !s_readWarning->m_unknownNames.contains(name))
            s_readWarning->m_unknownNames.append(name);
        return true;
    }
    rebuild();
    return true;
}

void ShapeItem::write(QDataStream &stream) const
{
    PathItem::write(stream);
    stream << m_shapeName;
}

void ShapeItem::getShapeState(ShapeState &state) const
{
    getPathState(state);
    state.name = m_shapeName;
}

void ShapeItem::applyShapeState(const ShapeState &state, uint fields)
{
    if (!isLocked() && (fields & ShapeState::Name))
        setShapeName(state.name);
    applyPathState(state, fields);
}

ShapeItem *ShapeItem::createForPalette(const QString &name, const ShapeState &defaults)
{
    auto *item = new ShapeItem(nullptr);
    ShapeState state = defaults;
    state.name = name;
    item->applyShapeState(state, ShapeState::AllShapeFields);
    // A new pen width keeps the item's outer size by rescaling it; the box is measured unscaled,
    // so the shape comes out the same whatever pen the item had before the defaults.
    item->setScale(QPointF(1.0, 1.0));
    const QSizeF boxSize = item->size();
    item->setSize(QSizeF(boxSize.width() * 25.4, boxSize.height() * 25.4));
    return item;
}

ShapeItem::ReadWarning::ReadWarning()
    : m_outer(s_readWarning)
{
    s_readWarning = this;
}

ShapeItem::ReadWarning::~ReadWarning()
{
    s_readWarning = m_outer;
    if (m_unknownNames.isEmpty())
        return;
    QStringList listed = m_unknownNames.mid(0, maximumListedNames);
    if (m_unknownNames.size() > maximumListedNames)
        listed.append(QStringLiteral("…"));
    warnUnknownName(listed.join(QStringLiteral("\", \"")));
}
