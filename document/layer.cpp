/*
 * Unnamed layers are called Layer<id>; z starts at id plus 0.5.
 */
#include "document/layer.h"

Layer::Layer(Scene *scene, int id, const QString &name)
    : m_scene(scene)
    , m_id(id)
    , m_z(id + 0.5)
    , m_name(name.isEmpty() ? QStringLiteral("Layer%1").arg(id) : name)
{}
