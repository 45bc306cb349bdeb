#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

// What a resource list asks the repository, copied so that no query points into records the
// model does not own.
struct ResourceQuery
{
    enum Method { None = 0, Keywords = 1, Category = 2, Tag = 3 };

    Method method = None;
    QByteArray keywords; // UTF-8 words joined by " OR "
    QList<int32_t> excludedCategoryIds;
    int32_t categoryId = 0;
    int32_t tagId = 0;
};
