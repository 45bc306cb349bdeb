#pragma once

#include "artbank.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Artbank {

class Statement;

// Ids cross the interface as 32-bit integers; rows whose ids do not fit are not handed out.
bool fitsId(int64_t value);

// Copies of database values in memory that the pdrFree* functions release. A NULL text becomes
// an empty string; an empty blob becomes a null buffer.
char *copyText(const unsigned char *text, int size);
char *copyTextAt(const Statement &statement, int column);
unsigned char *copyBlobAt(const Statement &statement, int column, int32_t *size);

pdrCategory *newCategory(int32_t id, char *name, int32_t parentId);
pdrTag *newTag(int32_t id, char *text);
pdrResourceType *newResourceType(int32_t id, char *name);

// Hands out the collected records as one array of exactly their count; null when empty.
template<typename Record>
int32_t handOut(const std::vector<Record *> &records, Record ***out)
{
    *out = nullptr;
    if (records.empty())
        return 0;
    auto array = static_cast<Record **>(std::malloc(records.size() * sizeof(Record *)));
    if (!array)
        return 0;
    for (size_t i = 0; i < records.size(); ++i)
        array[i] = records[i];
    *out = array;
    return int32_t(records.size());
}

} // namespace Artbank
