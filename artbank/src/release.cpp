/*
 * Releases the records the library hands out. Each array function frees every element through the
 * matching single-record function and then frees the array. pdrFreeResource releases the nested
 * categories, tags and type in the same way. Freeing a null pointer does nothing, so fields left
 * null by calloc are fine.
 */
#include "artbank.h"

#include <cstdlib>

// Everything here releases memory that the library allocated with malloc.

void pdrFreeCategory(pdrCategory *category)
{
    if (!category)
        return;
    std::free(category->name);
    std::free(category);
}

void pdrFreeCategories(pdrCategory **categories, int32_t count)
{
    // A count of 0 stops here, which matches the null array handed out with that count.
    if (count <= 0 || !categories)
        return;
    for (int32_t i = 0; i < count; ++i)
        pdrFreeCategory(categories[i]);
    std::free(categories);
}

void pdrFreeTag(pdrTag *tag)
{
    if (!tag)
        return;
    std::free(tag->text);
    std::free(tag);
}

void pdrFreeTags(pdrTag **tags, int32_t count)
{
    if (count <= 0 || !tags)
        return;
    for (int32_t i = 0; i < count; ++i)
        pdrFreeTag(tags[i]);
    std::free(tags);
}

void pdrFreeResourceType(pdrResourceType *type)
{
    if (!type)
        return;
    std::free(type->name);
    std::free(type);
}

void pdrFreeResourceTypes(pdrResourceType **types, int32_t count)
{
    if (count <= 0 || !types)
        return;
    for (int32_t i = 0; i < count; ++i)
        pdrFreeResourceType(types[i]);
    std::free(types);
}

void pdrFreeResource(pdrResource *resource)
{
    if (!resource)
        return;
    // Nested lists are freed with their own counts, so each count must match its array.
    pdrFreeCategories(resource->categories, resource->categoryCount);
    pdrFreeTags(resource->tags, resource->tagCount);
    pdrFreeResourceType(resource->type);
    std::free(resource->data);
    std::free(resource->name);
    std::free(resource->description);
    std::free(resource->thumbnail);
    std::free(resource);
}

void pdrFreeResources(pdrResource **resources, int32_t count)
{
    if (count <= 0 || !resources)
        return;
    for (int32_t i = 0; i < count; ++i)
        pdrFreeResource(resources[i]);
    std::free(resources);
}
