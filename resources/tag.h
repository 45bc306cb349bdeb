#pragma once

#include <QString>

#include <cstdint>

// A copy of one repository tag, kept by the tag list after the library's record is released.
struct Tag
{
    int32_t id = 0;
    QString text;
};
