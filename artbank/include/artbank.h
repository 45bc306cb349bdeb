/*
 * artbank: the repository of ready-made resources (poster designs, clip art, symbols) kept in one
 * SQLite database file, offered through a flat C interface.
 *
 * Ownership: every array, record, string and buffer that a function hands out is allocated by the
 * library and belongs to the caller, who releases it only with the matching pdrFree* function.
 * A returned array holds exactly as many pointers as the returned count; with a count of 0 the
 * array pointer is null. Records that a caller passes to a writing function stay the caller's;
 * the library reads them and writes back only the new id after a successful create.
 *
 * Failures are reported by the result (false, 0, null) and, for database failures, by a line on
 * the standard error stream. A handle must not be used from two threads at once.
 */
#ifndef ARTBANK_H
#define ARTBANK_H

#include <stdbool.h>
#include <stdint.h>

#if defined(__GNUC__)
#define ARTBANK_EXPORT __attribute__((visibility("default")))
#else
#define ARTBANK_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An open repository; made by pdrOpen, released by pdrClose. */
typedef struct pdrRepository pdrRepository;

typedef struct pdrCategory
{
    int32_t id;
    char *name;
    int32_t parentId; /* 0 for a top category */
} pdrCategory;

typedef struct pdrTag
{
    int32_t id;
    char *text;
} pdrTag;

typedef struct pdrResourceType
{
    int32_t id; /* 0 poster designs; 1, 2 and 3 drawings */
    char *name;
} pdrResourceType;

typedef struct pdrResource
{
    int32_t id;
    pdrCategory **categories;
    int32_t categoryCount;
    pdrTag **tags;
    int32_t tagCount;
    pdrResourceType *type;
    unsigned char guid[16];
    char *name;
    char *description; /* null when the resource has no description */
    float width;
    float height;
    unsigned char *thumbnail;
    int32_t thumbnailSize;
    unsigned char *data;
    int32_t dataSize;
} pdrResource;

/* A list of categories made and owned by the caller. */
typedef struct pdrCategoryList
{
    pdrCategory **items;
    int32_t count;
} pdrCategoryList;

/* Type filter bits of the browse and search functions; 0 selects all three types. */
#define PDR_TYPE_1 1
#define PDR_TYPE_2 2
#define PDR_TYPE_3 4

/* Lifecycle */
ARTBANK_EXPORT bool pdrOpen(pdrRepository **repository, const char *path);
ARTBANK_EXPORT void pdrClose(pdrRepository *repository);
ARTBANK_EXPORT bool pdrVerify(pdrRepository *repository);
ARTBANK_EXPORT bool pdrVerifyShortcut(const char *path);
ARTBANK_EXPORT const char *pdrGetRepositoryPath(pdrRepository *repository);

/* Release */
ARTBANK_EXPORT void pdrFreeCategory(pdrCategory *category);
ARTBANK_EXPORT void pdrFreeCategories(pdrCategory **categories, int32_t count);
ARTBANK_EXPORT void pdrFreeTag(pdrTag *tag);
ARTBANK_EXPORT void pdrFreeTags(pdrTag **tags, int32_t count);
ARTBANK_EXPORT void pdrFreeResourceType(pdrResourceType *type);
ARTBANK_EXPORT void pdrFreeResourceTypes(pdrResourceType **types, int32_t count);
ARTBANK_EXPORT void pdrFreeResource(pdrResource *resource);
ARTBANK_EXPORT void pdrFreeResources(pdrResource **resources, int32_t count);

/* Categories */
ARTBANK_EXPORT int32_t pdrGetCategories(pdrRepository *repository, pdrCategory ***categories);
ARTBANK_EXPORT bool pdrCreateCategory(pdrRepository *repository, pdrCategory *category);
ARTBANK_EXPORT bool pdrUpdateCategory(pdrRepository *repository, pdrCategory *category);
ARTBANK_EXPORT bool pdrDeleteCategory(pdrRepository *repository, int32_t categoryId);

/* Tags */
ARTBANK_EXPORT int32_t pdrGetTags(pdrRepository *repository, pdrTag ***tags);
ARTBANK_EXPORT int32_t pdrGetTagCount(pdrRepository *repository);
ARTBANK_EXPORT int32_t pdrGetTagsBatch(pdrRepository *repository, int32_t wanted, int32_t skip,
                                       pdrTag ***tags);
ARTBANK_EXPORT pdrTag *pdrGetTag(pdrRepository *repository, const char *text);
ARTBANK_EXPORT int32_t pdrGetTagsForResource(pdrRepository *repository, pdrResource *resource);
ARTBANK_EXPORT bool pdrCreateTag(pdrRepository *repository, pdrTag *tag);
ARTBANK_EXPORT bool pdrUpdateTag(pdrRepository *repository, pdrTag *tag);
ARTBANK_EXPORT bool pdrDeleteTag(pdrRepository *repository, pdrTag *tag);

/* Resource types; release the array with pdrFreeResourceTypes. */
ARTBANK_EXPORT int32_t pdrGetResourceTypes(pdrRepository *repository, pdrResourceType ***types);

/* Resources, browsing and search */
ARTBANK_EXPORT int32_t pdrBrowseCategory(pdrRepository *repository, int32_t typeFlags,
                                         pdrCategory *category, int32_t wanted, int32_t skip,
                                         pdrResource ***resources);
ARTBANK_EXPORT int32_t pdrBrowseCategoryCount(pdrRepository *repository, int32_t typeFlags,
                                              pdrCategory *category);
ARTBANK_EXPORT int32_t pdrBrowseTag(pdrRepository *repository, int32_t typeFlags, pdrTag **tag,
                                    int32_t wanted, int32_t skip, pdrResource ***resources);
ARTBANK_EXPORT int32_t pdrBrowseTagCount(pdrRepository *repository, int32_t typeFlags,
                                         pdrTag **tag);
ARTBANK_EXPORT int32_t pdrGetResources(pdrRepository *repository, pdrResource ***resources);
ARTBANK_EXPORT int32_t pdrGetResourcesByCategory(pdrRepository *repository,
                                                 pdrResource ***resources, int32_t categoryId);
/* One resource with its type, categories and tags, or null; release with pdrFreeResource. */
ARTBANK_EXPORT pdrResource *pdrGetResource(pdrRepository *repository, int32_t resourceId);
/* Keywords are plain words: a resource matches when its name, description or one of its tags
 * holds any of them. A bare OR between words joins them; every other word, NOT and NEAR
 * included, is searched as text, and quotes and other punctuation only separate words. The
 * first 32 words are used. */
ARTBANK_EXPORT int32_t pdrSearchResourcesCount(pdrRepository *repository, int32_t typeFlags,
                                               const char *keywords,
                                               pdrCategoryList *excludedCategories);
ARTBANK_EXPORT int32_t pdrSearchResources(pdrRepository *repository, int32_t typeFlags,
                                          const char *keywords, int32_t wanted, int32_t skip,
                                          pdrResource ***resources,
                                          pdrCategoryList *excludedCategories);
ARTBANK_EXPORT bool pdrCreateResource(pdrRepository *repository, pdrResource *resource);
ARTBANK_EXPORT bool pdrUpdateResource(pdrRepository *repository, pdrResource *resource);
ARTBANK_EXPORT bool pdrDeleteResource(pdrRepository *repository, pdrResource *resource);

#ifdef __cplusplus
}
#endif

#endif /* ARTBANK_H */
