#pragma once

#include <artbank.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

// A repository file of a test's own, made with the schema of the repository tool and filled
// through the library's writing functions.
class FixtureRepository
{
public:
    FixtureRepository();
    ~FixtureRepository();
    FixtureRepository(const FixtureRepository &) = delete;
    FixtureRepository &operator=(const FixtureRepository &) = delete;

    struct Resource
    {
        QByteArray name;
        QByteArray description;
        QList<int32_t> categoryIds;
        QList<int32_t> tagIds;
        QByteArray thumbnail;
        QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='20'>"
                         "<rect width='10' height='20'/></svg>";
        float width = 10;
        float height = 20;
        int typeId = 1;
    };

    int32_t category(const QByteArray &name, int32_t parentId = 0);
    // Points an existing category at another parent; the library stores any parent.
    bool reparent(int32_t categoryId, int32_t parentId);
    int32_t tag(const QByteArray &text);
    int32_t resource(const Resource &resource);
    int32_t resource(const QByteArray &name, const QList<int32_t> &categoryIds);
    // Adds `count` resources named prefix + number in the category.
    void resources(const QByteArray &prefix, int count, int32_t categoryId, int32_t tagId = 0);
    bool runSql(const char *sql);

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    pdrRepository *handle() const { return m_handle; }

    // A 64 x 64 PNG, and a PNG whose header declares a huge picture.
    static QByteArray smallPng(int width = 64, int height = 64);
    static QByteArray pngDeclaring(quint32 width, quint32 height);

private:
    QTemporaryDir m_dir;
    QString m_path;
    pdrRepository *m_handle = nullptr;
    int m_nextGuid = 1;
};
