#pragma once

#include <QString>

class Scene;

// One layer of a poster. Items refer to their layer by id; the scene owns the layers in its list,
// and a layer taken out of the list lives on in the operation that removed it.
class Layer
{
public:
    Layer(Scene *scene, int id, const QString &name);

    Scene *scene() const { return m_scene; }
    int id() const { return m_id; }
    double z() const { return m_z; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isVisible() const { return m_visible; }

private:
    friend class Scene;
    void setZ(double z) { m_z = z; }
    void setVisible(bool visible) { m_visible = visible; }

    Scene *m_scene;
    int m_id;
    double m_z;
    QString m_name;
    bool m_visible = true;
};
