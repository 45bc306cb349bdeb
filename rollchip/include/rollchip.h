/*
 * rollchip: decodes the tag of a Vexa supply roll and names the driver setting that suits it.
 *
 * The library holds one decoded tag in global state: decode a tag with initSupply() or
 * initTrimSupply(), then ask the getters about it. Decoding another tag replaces every decoded
 * field; the adjustments, the battery state and the ribbon stay until set again. Nothing is
 * guarded, so one caller at a time.
 *
 * Ownership: the library allocates nothing and the caller frees nothing. Every text a function
 * returns lies in a buffer of the library and stays valid until the next call of a text function.
 * Texts passed in are NUL-terminated; a null text pointer is refused and changes nothing.
 *
 * Tracing: every decoding step and every field getter writes a trace line to the standard output
 * through stdio. Callers that redirect file descriptor 1 around calls flush stdout first.
 */
#ifndef ROLLCHIP_H
#define ROLLCHIP_H

#include <stdint.h>

#if defined(ROLLCHIP_BUILDING_LIBRARY)
#define ROLLCHIP_EXPORT __attribute__((visibility("default")))
#else
#define ROLLCHIP_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Results of the decoding functions. Zero is success; a failure keeps decoding as far as it can
 * (the fields then describe the tag value stored before, or count bad digits as 0) and also
 * writes its trace line, so the result tells the caller whether the fields describe the text.
 * When several things are wrong, the result names the first one met.
 */
typedef enum {
    ROLLCHIP_OK = 0,
    /* A null text pointer; nothing was changed. */
    ROLLCHIP_ERROR_NULL_TEXT = -1,
    /* The tag text is not 16 characters long (a trim text shorter than 18); the tag value stored
     * before was kept and decoded again. */
    ROLLCHIP_ERROR_LENGTH = -2,
    /* A character is not a hexadecimal digit; it counted as 0. */
    ROLLCHIP_ERROR_CHARACTER = -3,
    /* The first three characters of a trim text are not three hexadecimal digits; the shock
     * warning and the tag length were set to 0. */
    ROLLCHIP_ERROR_HEADER = -4,
    /* The CRC check that a length of 80 (84 for a trim text) asks for did not match. */
    ROLLCHIP_ERROR_CRC = -5
} rollchipResult;

/* Number of bytes in a tag value, the bytes every CRC check of a tag covers. */
#define ROLLCHIP_TAG_BYTES 8
/* The number of bytes compareCrc() covers. */
#define ROLLCHIP_CRC_BYTES 20

/* Decoding */

/* Decodes a tag text of 16 hexadecimal digits, most significant first. When length is 80 the
 * decoded tag is checked with compareCrc() against the stored CRC byte. */
ROLLCHIP_EXPORT int initSupply(const char *text, int length);
/* Decodes a trim text: a three-digit header (bit 2 the shock warning, the rest shifted right by 3
 * the tag length) whose third digit is also the first of the 16-digit tag value; that digit is
 * reduced to its two low bits before decoding. At most 32 characters are kept, 18 are used. A
 * length of 84 asks for the CRC check. */
ROLLCHIP_EXPORT int initTrimSupply(const char *text, int length);
/* Stores the value of a 16-digit text, first digit most significant. Returns a rollchipResult. */
ROLLCHIP_EXPORT int xlate2bin64d(const char *text);
/* Stores the 16-digit text read as eight bytes in text order, the first pair the least
 * significant byte. Returns a rollchipResult. */
ROLLCHIP_EXPORT int xlate2bin64b(const char *text);
/* The value 0-15 of a hexadecimal digit of either case; anything else is reported and gives 0. */
ROLLCHIP_EXPORT uint8_t cnvAsc2BinByte(char character);

/* Fields of the decoded tag */

ROLLCHIP_EXPORT int32_t getVersion(void);
ROLLCHIP_EXPORT int32_t getRollWidthInches(void);
ROLLCHIP_EXPORT int32_t getRollWidthFrac(void);
ROLLCHIP_EXPORT int32_t getRollLengthFeet(void);
ROLLCHIP_EXPORT int32_t getColor(void);
ROLLCHIP_EXPORT int32_t getFormat(void);
ROLLCHIP_EXPORT int32_t getMaterialType(void);
/* Fields of the continuous label formats 1 and 2; 0 for the other formats. */
ROLLCHIP_EXPORT int32_t getSecondaryColor(void);
ROLLCHIP_EXPORT int32_t getSecColorWidthInches(void);
ROLLCHIP_EXPORT int32_t getSecColorWidthFrac(void);
ROLLCHIP_EXPORT int32_t getSlit(void);
/* Fields of the pre-cut label formats; 0 for the continuous formats. */
ROLLCHIP_EXPORT int32_t getNonContinuousLengthInt(void);
ROLLCHIP_EXPORT int32_t getNonContinuousLengthFrac(void);
ROLLCHIP_EXPORT int32_t getNonContiguousGapWidth(void);
/* 1 when the decoded label format is 1 or 2. */
ROLLCHIP_EXPORT int32_t getContinuous(void);
/* From the header of the last trim text; 0 after decoding a plain tag text. */
ROLLCHIP_EXPORT int32_t getShockWarning(void);
ROLLCHIP_EXPORT int32_t getTagLength(void);
/* The stored CRC byte that the CRC check of initSupply() expects. Nothing sets it, so it is 0. */
ROLLCHIP_EXPORT int32_t getCrc(void);
ROLLCHIP_EXPORT const char *getSIVersion(void);

/* Names; a code, plus its adjustment, outside its table gives "Undefined". */

ROLLCHIP_EXPORT const char *getColorStr(void);
ROLLCHIP_EXPORT const char *getSecColorStr(void);
ROLLCHIP_EXPORT const char *getMaterialTypeStr(void);
ROLLCHIP_EXPORT const char *getFormatStr(void);
/* The driver setting that suits the decoded supply, the ribbon and the battery state. */
ROLLCHIP_EXPORT const char *getDrvName(void);
/* All driver setting names and all ribbon names, each as one comma-separated text. */
ROLLCHIP_EXPORT const char *getDrvStr(void);
ROLLCHIP_EXPORT const char *getRibbonStr(void);
/* "Rib <ribbon name> <ribbon index>,Trim <trim text>" and a line end. */
ROLLCHIP_EXPORT const char *passStr(void);

/* Settings; each returns the value given. Adjustments are added to the decoded code (in 64 bits,
 * so no sum overflows) before a name is looked up. */

ROLLCHIP_EXPORT int32_t setColor(int32_t adjustment);
ROLLCHIP_EXPORT int32_t setFormat(int32_t adjustment);
ROLLCHIP_EXPORT int32_t setMaterial(int32_t adjustment);
/* Kept for callers that set it; no decoding reads it. */
ROLLCHIP_EXPORT int32_t setWidth(int32_t adjustment);
/* 0 or 1; any other non-zero value counts as 1. */
ROLLCHIP_EXPORT int32_t setBatteryState(int32_t state);
/* Stores the ribbon name, cut to 31 characters, and selects the ribbon of that name; a name that
 * matches none of the ribbons keeps the ribbon selected before ("Petro" at load). */
ROLLCHIP_EXPORT void setRibbonStr(const char *name);

/* CRC-16/ARC: polynomial 0x8005, initial value 0, bytes and result reflected, no final XOR. */

/* Filled by crcInit(), or by the first crcFast(); read-only for callers. */
ROLLCHIP_EXPORT extern uint16_t crcTable[256];
/* The bitCount low bits of value mirrored (bit 0 becomes bit bitCount - 1); bits mirrored beyond
 * bit 31 are dropped. */
ROLLCHIP_EXPORT uint32_t reflect(uint32_t value, uint8_t bitCount);
ROLLCHIP_EXPORT void crcInit(void);
/* A count of 0 or less, or null bytes, give 0. */
ROLLCHIP_EXPORT uint16_t crcSlow(const uint8_t *bytes, int count);
ROLLCHIP_EXPORT uint16_t crcFast(const uint8_t *bytes, int count);
/* The CRC of the eight bytes of the stored tag value, least significant byte first. */
ROLLCHIP_EXPORT uint16_t calcCrc(void);
/* Expected minus the CRC of the ROLLCHIP_CRC_BYTES bytes at bytes, so 0 means they match. The
 * caller provides all 20 bytes. Null bytes count as no bytes, whose CRC is 0. */
ROLLCHIP_EXPORT int32_t compareCrc(int32_t expected, const uint8_t *bytes);

/* Self-tests; each returns 1 when its checks passed. */

ROLLCHIP_EXPORT int xlate2bin64(void);
ROLLCHIP_EXPORT int xlate2bin64a(void);
ROLLCHIP_EXPORT int testBarrAlgUtil(const char *text);
ROLLCHIP_EXPORT int testBarr(void);
ROLLCHIP_EXPORT int testArrays(void);
ROLLCHIP_EXPORT void printCrcTableBarr(void);

#ifdef __cplusplus
}
#endif

#endif /* ROLLCHIP_H */
