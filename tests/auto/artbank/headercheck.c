/* Compiles the public header as C, so that it stays usable from C callers. */
#include <artbank.h>

int artbankHeaderCompilesAsC(void)
{
    pdrCategoryList excluded = {0, 0};
    return excluded.count;
}
