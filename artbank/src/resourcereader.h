#pragma once

#include "artbank.h"

#include <cstdint>
#include <string>

namespace Artbank {

class Statement;

// The ten columns that every statement returning resources selects, in the order read below.
extern const char ResourceSelect[];

// Reads every row of a resource statement into a pdrResource with its type, categories and
// tags, and hands out the records read until the statement is done or fails.
int32_t readResources(pdrRepository *repository, Statement &statement, pdrResource ***out);

// Replaces the record's categories with those linked to its id.
int32_t loadCategoriesForResource(pdrRepository *repository, pdrResource *resource);

// The parenthesised list of resource type ids that the type filter bits select; 0 selects all.
std::string typeList(int32_t typeFlags);

// " LIMIT skip,wanted" for a positive number wanted; nothing (every row) for a negative one.
std::string pageLimit(int32_t wanted, int32_t skip);

} // namespace Artbank
