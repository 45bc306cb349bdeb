#pragma once

#include <QString>

#include <cstdint>

// A copy of one repository category, kept by the models after the library's record is released.
struct Category
{
    int32_t id = 0;
    QString name;
    int32_t parentId = 0; // 0 for a top category
};
