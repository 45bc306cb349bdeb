/*
 * Splits a UTF-8 XML document, held as a byte view, into one token per readNext() call, keeping
 * the read position, the stack of open qualified names and the current token. readNext() skips
 * declarations, processing instructions and comments, then hands over to readText,
 * readCharacterData, readStartTag or readEndTag according to the bytes at the position. A
 * self-closing start tag sets m_pendingEnd, so its end element comes on the next call. Names,
 * texts and attribute values are views into the document and live only as long as it does. Every
 * failure goes through fail(), which leaves the token Invalid for good, and the helpers
 * readElementText, readNextStartElement and skipCurrentElement stop there; toUtf8() produces the
 * UTF-8 bytes the scanner reads.
 */
#include "xmlscanner.h"

#include <QStringDecoder>

#include <cstring>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A name runs until whitespace or a markup byte, and its characters are not checked otherwise, so
// "a:b-c" and multibyte UTF-8 names pass whole.
bool endsName(char c)
{
    return isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'';
}

// Drops a namespace prefix: "x:row" gives "row" and "row" stays as it is; with several colons only
// the part after the last one remains.
QByteArrayView localName(QByteArrayView name)
{
    const qsizetype colon = name.lastIndexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

// Encodes a code point as one to four UTF-8 bytes; 0x20AC, for example, gives E2 82 AC. Its only
// caller passes values from referencedCharacter(), which are at most 0x10FFFF and never
// surrogates.
void appendUtf8(char32_t code, QByteArray *out)
{
    if (code < 0x80) {
        out->append(char(code));
    } else if (code < 0x800) {
        out->append(char(0xC0 | (code >> 6)));
        out->append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->append(char(0xE0 | (code >> 12)));
        out->append(char(0x80 | ((code >> 6) & 0x3F)));
        out->append(char(0x80 | (code & 0x3F)));
    } else {
        out->append(char(0xF0 | (code >> 18)));
        out->append(char(0x80 | ((code >> 12) & 0x3F)));
        out->append(char(0x80 | ((code >> 6) & 0x3F)));
        out->append(char(0x80 | (code & 0x3F)));
    }
}

// The character of a reference such as "amp" or "#x20AC" (without "&" and ";"), or 0.
char32_t referencedCharacter(QByteArrayView name)
{
    // The five predefined entities are the only named references, since no document type
    // declaration is read that could define others.
    if (name == "lt")
        return u'<';
    if (name == "gt")
        return u'>';
    if (name == "amp")
        return u'&';
    if (name == "quot")
        return u'"';
    if (name == "apos")
        return u'\'';
    // Anything else must be a character reference, "#digits" or "#xhex"; unknown names and a lone
    // "#" give 0, which decode() treats as an error.
    if (name.size() < 2 || name.front() != '#')
        return 0;
    // Only a lowercase "x" marks hexadecimal; "#X41" fails, because "X" is not a decimal digit.
    const bool hex = name.at(1) == 'x';
    const QByteArrayView digits = name.sliced(hex ? 2 : 1);
    // Eight digits at most keeps the sum within char32_t before the range check: eight hex digits
    // reach 0xFFFFFFFF and eight decimal ones reach 99999999.
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    char32_t code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return 0;
        // For "#x20AC" the value goes 0x2, 0x20, 0x20A, 0x20AC.
        code = code * (hex ? 16 : 10) + char32_t(digit);
    }
    // Values beyond Unicode and UTF-16 surrogate halves are refused; "#0" also fails, because 0 is
    // the error value.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return code;
}

// The encoding the XML declaration names, or an empty view.
QByteArrayView declaredEncoding(QByteArrayView document)
{
    // Only a declaration at the very first byte counts, so whitespace before "<?xml" means no
    // encoding is found.
    if (!document.startsWith("<?xml"))
        return {};
    const qsizetype end = document.indexOf("?>");
    // Without "?>" the declaration is treated as empty, so no encoding is found and the rest of
    // the document is not searched.
    const QByteArrayView declaration = end < 0 ? QByteArrayView() : document.first(end);
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return {};
    // Skips the eight letters of "encoding", then spaces and "=" in any number and order, up to
    // the opening quote.
    qsizetype i = key + 8;
    while (i < declaration.size() && (isSpace(declaration.at(i)) || declaration.at(i) == '='))
        ++i;
    if (i >= declaration.size() || (declaration.at(i) != '"' && declaration.at(i) != '\''))
        return {};
    // The value ends at the next matching quote, so encoding='UTF-16' gives UTF-16 without quotes;
    // an unclosed quote gives an empty view.
    const qsizetype close = declaration.indexOf(declaration.at(i), i + 1);
    return close < 0 ? QByteArrayView() : declaration.sliced(i + 1, close - i - 1);
}

} // namespace

XmlScanner::XmlScanner(QByteArrayView document)
    : m_document(document)
{}

bool XmlScanner::toUtf8(QByteArray *document)
{
    // A UTF-8 byte order mark is only stripped, and any encoding the declaration names is then
    // ignored.
    if (document->startsWith("\xEF\xBB\xBF")) {
        document->remove(0, 3);
        return true;
    }
    QStringDecoder decoder;
    // The mark sets the byte order, FF FE for little-endian and FE FF for big-endian, and is
    // removed before decoding.
    if (document->startsWith("\xFF\xFE") || document->startsWith("\xFE\xFF")) {
        decoder = QStringDecoder(document->startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                                  : QStringConverter::Utf16BE);
        document->remove(0, 2);
    } else {
        const QByteArrayView encoding = declaredEncoding(*document);
        // With no declared encoding, or a UTF-8 one, the bytes stay as they are and are not
        // validated.
        if (encoding.isEmpty() || encoding.compare("utf-8", Qt::CaseInsensitive) == 0
            || encoding.compare("utf8", Qt::CaseInsensitive) == 0) {
            return true;
        }
        // Any other name is looked up by QStringDecoder; a name it does not know leaves the
        // decoder invalid, and false comes back with the document unchanged.
        decoder = QStringDecoder(encoding.toByteArray().constData());
    }
    if (!decoder.isValid())
        return false;
    // The whole document is decoded into a QString and encoded again, so for a moment both copies
    // are in memory.
    const QString text = decoder.decode(*document);
    *document = text.toUtf8();
    return true;
}

XmlScanner::Token XmlScanner::fail(const QString &message)
{
    // Only the first failure sets the message. The token then stays Invalid, which atEnd()
    // reports, so every later readNext() returns Invalid at once.
    if (m_token != Token::Invalid)
        m_errorString = message;
    m_token = Token::Invalid;
    return m_token;
}

qint64 XmlScanner::lineNumber() const
{
    // Counts the newlines in the bytes consumed so far, so each call scans from the start of the
    // document.
    const QByteArrayView read = m_document.first(std::min(m_position, m_document.size()));
    return read.count('\n') + 1;
}

XmlScanner::Token XmlScanner::readNext()
{
    if (atEnd())
        return m_token;
    // A self-closing tag was reported as a start element; its end element comes now and pops the
    // name readStartTag pushed.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_open.removeLast();
        return m_token = Token::EndElement;
    }
    for (;;) {
        // The end of the bytes is a clean end only once a root element has opened and closed; an
        // empty document, or one with elements still open, fails.
        if (m_position >= m_document.size()) {
            if (!m_rootSeen || !m_open.isEmpty())
                return fail(tr("Premature end of document."));
            return m_token = Token::EndOfDocument;
        }
        // Text is everything up to the next "<", so whitespace between elements also comes back as
        // Text tokens.
        if (m_document.at(m_position) != '<')
            return readText();
        const QByteArrayView rest = m_document.sliced(m_position);
        // Processing instructions, the XML declaration and comments produce no token; the loop
        // goes on with what follows them.
        if (rest.startsWith("<?")) {
            if (!skipPast("?>"))
                return m_token;
        } else if (rest.startsWith("<!--")) {
            if (!skipPast("-->"))
                return m_token;
        } else if (rest.startsWith("<![CDATA[")) {
            return readCharacterData();
        } else if (rest.startsWith("<!")) {
            // Any other "<!" construct, DOCTYPE above all, is refused, so no entity can be
            // declared or expanded.
            return fail(tr("Document type declarations are not supported."));
        } else if (rest.startsWith("</")) {
            return readEndTag();
        } else {
            return readStartTag();
        }
    }
}

XmlScanner::Token XmlScanner::readText()
{
    const char *start = m_document.data() + m_position;
    // memchr finds the next "<" in one pass. Without one, the text runs to the end and the next
    // call reports the end of the document. Text outside any element is accepted as well.
    const void *next = std::memchr(start, '<', size_t(m_document.size() - m_position));
    const qsizetype length
        = next ? static_cast<const char *>(next) - start : m_document.size() - m_position;
    m_text = QByteArrayView(start, length);
    m_textIsRaw = false;
    m_position += length;
    return m_token = Token::Text;
}

XmlScanner::Token XmlScanner::readCharacterData()
{
    constexpr qsizetype openerSize = 9; // <![CDATA[
    // The search starts after the opener, so "<![CDATA[]]>" gives empty text. The section is
    // marked raw because references inside it are not expanded.
    const qsizetype end = m_document.indexOf("]]>", m_position + openerSize);
    if (end < 0)
        return fail(tr("Unterminated character data section."));
    m_text = m_document.sliced(m_position + openerSize, end - m_position - openerSize);
    m_textIsRaw = true;
    m_position = end + 3;
    return m_token = Token::Text;
}

XmlScanner::Token XmlScanner::readStartTag()
{
    ++m_position;
    const QByteArrayView qualifiedName = readName();
    if (qualifiedName.isEmpty())
        return fail(tr("Invalid start tag."));
    // A second root element after the first has closed is refused.
    if (m_rootSeen && m_open.isEmpty())
        return fail(tr("Extra content at end of document."));
    // The attributes of the previous start tag are dropped here; attribute() answers only while
    // the current token is a start element.
    m_attributes.clear();
    for (;;) {
        skipSpace();
        if (m_position >= m_document.size())
            return fail(tr("Premature end of document."));
        const char c = m_document.at(m_position);
        if (c == '>') {
            ++m_position;
            break;
        }
        // A "/" must be followed directly by ">"; the element then closes itself, and m_pendingEnd
        // makes the next readNext() return its end.
        if (c == '/') {
            if (m_position + 1 >= m_document.size() || m_document.at(m_position + 1) != '>')
                return fail(tr("Invalid start tag."));
            m_position += 2;
            m_pendingEnd = true;
            break;
        }
        const QByteArrayView attributeName = readName();
        skipSpace();
        if (attributeName.isEmpty() || m_position >= m_document.size()
            || m_document.at(m_position) != '=') {
            return fail(tr("Invalid attribute."));
        }
        ++m_position;
        skipSpace();
        if (m_position >= m_document.size()
            || (m_document.at(m_position) != '"' && m_document.at(m_position) != '\'')) {
            return fail(tr("Attribute values must be quoted."));
        }
        // The value runs to the next quote of the same kind, so a double-quoted value may hold
        // single quotes and the other way round.
        const qsizetype close = m_document.indexOf(m_document.at(m_position), m_position + 1);
        if (close < 0)
            return fail(tr("Unterminated attribute value."));
        // The count is checked before appending, so a tag may carry exactly maxAttributes
        // attributes.
        if (m_attributes.size() >= maxAttributes)
            return fail(tr("An element has too many attributes."));
        // Attributes are stored under their local name, so "r:id" is found as "id". Duplicates are
        // not checked, and attribute() returns the first one.
        m_attributes.append(
            {localName(attributeName), m_document.sliced(m_position + 1, close - m_position - 1)});
        m_position = close + 1;
    }
    // The depth is checked after the attributes are read and also counts self-closing tags.
    if (m_open.size() >= maxDepth)
        return fail(tr("Elements are nested too deeply."));
    // The qualified name is pushed so the end tag can be matched, while name() reports the local
    // name.
    m_open.append(qualifiedName);
    m_rootSeen = true;
    m_name = localName(qualifiedName);
    return m_token = Token::StartElement;
}

XmlScanner::Token XmlScanner::readEndTag()
{
    m_position += 2;
    const QByteArrayView qualifiedName = readName();
    skipSpace();
    if (m_position >= m_document.size() || m_document.at(m_position) != '>')
        return fail(tr("Invalid end tag."));
    ++m_position;
    // End tags match by qualified name, so "</x:row>" does not close "<row>", although both have
    // the local name "row".
    if (m_open.isEmpty() || m_open.last() != qualifiedName)
        return fail(tr("Opening and ending tag mismatch."));
    m_open.removeLast();
    m_name = localName(qualifiedName);
    return m_token = Token::EndElement;
}

bool XmlScanner::skipPast(QByteArrayView terminator)
{
    // On success the position moves just past the terminator; on failure the token becomes
    // Invalid.
    const qsizetype end = m_document.indexOf(terminator, m_position);
    if (end < 0) {
        fail(tr("Premature end of document."));
        return false;
    }
    m_position = end + terminator.size();
    return true;
}

// Gives an empty view when the position is already on a name-ending byte; readStartTag treats that
// as an invalid tag or attribute, and readEndTag then finds a mismatch.
QByteArrayView XmlScanner::readName()
{
    const qsizetype start = m_position;
    while (m_position < m_document.size() && !endsName(m_document.at(m_position)))
        ++m_position;
    return m_document.sliced(start, m_position - start);
}

void XmlScanner::skipSpace()
{
    while (m_position < m_document.size() && isSpace(m_document.at(m_position)))
        ++m_position;
}

// Local names are compared exactly and case-sensitively; a missing attribute, or a call outside a
// start element, gives a null view.
QByteArrayView XmlScanner::attribute(QByteArrayView localName) const
{
    if (m_token != Token::StartElement)
        return {};
    for (const Attribute &attribute : m_attributes) {
        if (attribute.name == localName)
            return attribute.value;
    }
    return {};
}

bool XmlScanner::decode(QByteArrayView raw, QByteArray *out)
{
    qsizetype done = 0;
    for (;;) {
        // Copies each run without "&" whole, then replaces one reference at a time, appending to
        // what out already holds: "a&amp;b" gives "a", then "&", then "b".
        const qsizetype ampersand = raw.indexOf('&', done);
        if (ampersand < 0) {
            out->append(raw.sliced(done));
            return true;
        }
        out->append(raw.sliced(done, ampersand - done));
        // Names longer than eleven bytes are refused without a lookup; the longest valid
        // reference, "#x" with eight digits, has ten. A "&" with no ";" after it fails too.
        const qsizetype semicolon = raw.indexOf(';', ampersand);
        const char32_t code
            = semicolon < 0 || semicolon - ampersand > 12
                  ? 0
                  : referencedCharacter(raw.sliced(ampersand + 1, semicolon - ampersand - 1));
        if (code == 0) {
            // The failure goes through the scanner's fail(), so the whole scan stops, not just
            // this value.
            fail(tr("Invalid or unknown reference."));
            return false;
        }
        appendUtf8(code, out);
        done = semicolon + 1;
    }
}

bool XmlScanner::readElementText(QByteArray *out)
{
    // Counts depth from the current start element. Text directly inside it is kept, and decoded
    // unless it came from CDATA; the text of child elements is read past. An error or an early end
    // returns false, with any text gathered so far left in out.
    int depth = 1;
    while (depth > 0) {
        switch (readNext()) {
        case Token::StartElement:
            ++depth;
            break;
        case Token::EndElement:
            --depth;
            break;
        case Token::Text:
            if (depth == 1) {
                if (m_textIsRaw)
                    out->append(m_text);
                else if (!decode(m_text, out))
                    return false;
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

bool XmlScanner::readNextStartElement()
{
    for (;;) {
        // Text tokens such as whitespace are passed over; an end element, which closes the current
        // element, or an error returns false.
        switch (readNext()) {
        case Token::StartElement:
            return true;
        case Token::Text:
            break;
        default:
            return false;
        }
    }
}

void XmlScanner::skipCurrentElement()
{
    // Works like readElementText without collecting text; on an error it returns early, and the
    // caller learns of it from hasError().
    int depth = 1;
    while (depth > 0) {
        switch (readNext()) {
        case Token::StartElement:
            ++depth;
            break;
        case Token::EndElement:
            --depth;
            break;
        case Token::Text:
            break;
        default:
            return;
        }
    }
}
