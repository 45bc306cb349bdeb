#pragma once

#include <QtGlobal>

class QByteArray;
class QDataStream;
class QFont;
class QIODevice;
class QSize;
class QString;

// Reading values of outside data without trusting the lengths it claims: a length is checked
// against the bytes the stream's device still holds before anything is allocated for it.
namespace BoundedRead {

// The bytes left to read on the stream's device; 0 without a device.
qint64 bytesLeft(const QDataStream &stream);

// Reads a QString as QDataStream stores it (uint32 byte count, 0xFFFFFFFF for a null string,
// UTF-16 text). Fails, consuming nothing, when the count is odd or larger than the bytes left.
bool readString(QDataStream &stream, QString &text);
// As above, and fails as well, consuming nothing, when the text is longer than
// `maximumLength` UTF-16 code units.
bool readString(QDataStream &stream, QString &text, qint64 maximumLength);

// Whether the next value, a QFont as QDataStream stores it, can be read without claiming more
// memory than the bytes left justify: its family must fit in them, and the stream version must be
// older than 5.13, whose fonts carry a list of families that Qt reads without a bound.
bool nextFontFits(QDataStream &stream);

// Reads a QFont as QDataStream stores it. Fails when the family claims more bytes than are left,
// or when the point size is not finite, not positive or above `largestSize`. A stored pixel size
// is dropped, so that the point size is the one used.
bool readFont(QDataStream &stream, QFont &font, double largestSize);

// Reads a double and fails when the stream ran short or the number is not finite.
bool readFinite(QDataStream &stream, double &value);

// Reads a QByteArray as QDataStream stores it (uint32 byte count, 0xFFFFFFFF for a null array,
// the bytes). Fails, consuming nothing, when the count is larger than the bytes left or than
// `maximum`.
bool readByteArray(QDataStream &stream, QByteArray &bytes, qint64 maximum);

// Reads one complete PNG file from the device by walking its chunks up to IEND, within the bytes
// the device holds. Fails when the file is damaged or the picture its header announces has more
// than `maximumPixels` pixels; `size` gets that announced size.
bool readPng(QIODevice &device, QByteArray &png, QSize &size, qint64 maximumPixels);

} // namespace BoundedRead
