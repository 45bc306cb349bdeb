/*
 * Builds the heap records and copies that the public pdrFree* functions later release. Values from
 * the current statement row are copied, so the records outlive the statement. The new* functions
 * take ownership of the string passed in and free it when they cannot allocate the record itself.
 */
#include "records.h"

#include "statement.h"

#include <cstring>
#include <limits>

namespace Artbank {

bool fitsId(int64_t value)
{
    // For example, 2147483647 passes, 2147483648 fails, and -2147483648 passes.
    return value >= std::numeric_limits<int32_t>::min()
           && value <= std::numeric_limits<int32_t>::max();
}

char *copyText(const unsigned char *text, int size)
{
    // Null text or a negative size yields an empty string, never a null pointer unless malloc
    // fails.
    if (!text || size < 0)
        size = 0;
    // One extra byte holds the terminator: a size of 5 allocates 6 bytes.
    auto copy = static_cast<char *>(std::malloc(size_t(size) + 1));
    if (!copy)
        return nullptr;
    if (size > 0)
        std::memcpy(copy, text, size_t(size));
    copy[size] = '\0';
    return copy;
}

char *copyTextAt(const Statement &statement, int column)
{
    const unsigned char *text = statement.textAt(column);
    return copyText(text, statement.sizeAt(column));
}

unsigned char *copyBlobAt(const Statement &statement, int column, int32_t *size)
{
    const void *bytes = statement.blobAt(column);
    const int byteCount = statement.sizeAt(column);
    *size = 0;
    // The size is set to 0 first, so an empty blob or a failed malloc both report a null buffer
    // with size 0.
    if (!bytes || byteCount <= 0)
        return nullptr;
    auto copy = static_cast<unsigned char *>(std::malloc(size_t(byteCount)));
    if (!copy)
        return nullptr;
    std::memcpy(copy, bytes, size_t(byteCount));
    *size = byteCount;
    return copy;
}

pdrCategory *newCategory(int32_t id, char *name, int32_t parentId)
{
    auto category = static_cast<pdrCategory *>(std::calloc(1, sizeof(pdrCategory)));
    if (!category) {
        std::free(name);
        return nullptr;
    }
    category->id = id;
    category->name = name;
    category->parentId = parentId;
    return category;
}

pdrTag *newTag(int32_t id, char *text)
{
    auto tag = static_cast<pdrTag *>(std::calloc(1, sizeof(pdrTag)));
    if (!tag) {
        std::free(text);
        return nullptr;
    }
    tag->id = id;
    tag->text = text;
    return tag;
}

pdrResourceType *newResourceType(int32_t id, char *name)
{
    auto type = static_cast<pdrResourceType *>(std::calloc(1, sizeof(pdrResourceType)));
    if (!type) {
        std::free(name);
        return nullptr;
    }
    type->id = id;
    type->name = name;
    return type;
}

} // namespace Artbank
