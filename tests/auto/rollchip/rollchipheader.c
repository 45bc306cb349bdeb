/* Compiled as C, so the public header stays usable from C callers. */
#include <rollchip.h>

int rollchipHeaderTagBytes(void);

int rollchipHeaderTagBytes(void)
{
    const rollchipResult result = ROLLCHIP_OK;
    return ROLLCHIP_TAG_BYTES + (int)result + (crcTable[0] != 0 ? 1 : 0);
}
