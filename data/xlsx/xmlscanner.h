#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>
#include <QVarLengthArray>

// A pull reader for the large XML parts of a workbook (worksheets and shared strings), working
// on the UTF-8 bytes in place. It checks what those parts need of well-formedness (tags nest
// and match, attributes are quoted, references are known) and knows no document type
// declarations, so no entity can expand. Names are compared without their namespace prefix.
// The document is outside input: anything it cannot read becomes an error, never a crash.
class XmlScanner
{
    Q_DECLARE_TR_FUNCTIONS(XlsxReader)

public:
    enum class Token { NoToken, StartElement, EndElement, Text, EndOfDocument, Invalid };

    // Elements nested deeper than this and start tags with more attributes are refused.
    static constexpr int maxDepth = 256;
    static constexpr int maxAttributes = 256;

    // The scanner keeps a reference to document, which must outlive it.
    explicit XmlScanner(QByteArrayView document);

    // Turns a document in another encoding (a UTF-16 byte order mark or an encoding named in
    // the declaration) into UTF-8; UTF-8 comes back unchanged. False for an unknown encoding.
    static bool toUtf8(QByteArray *document);

    Token readNext();
    Token tokenType() const { return m_token; }
    bool atEnd() const { return m_token == Token::EndOfDocument || m_token == Token::Invalid; }
    bool hasError() const { return m_token == Token::Invalid; }
    QString errorString() const { return m_errorString; }
    // The line of the document the scanner stopped at, counted from 1.
    qint64 lineNumber() const;

    // The local name of the current start or end element.
    QByteArrayView name() const { return m_name; }
    // The raw value of an attribute of the current start element, or a null view. It points
    // into the document and stays valid with it. Values with references ("&amp;") must go
    // through decode().
    QByteArrayView attribute(QByteArrayView localName) const;
    // The raw characters of the current text token.
    QByteArrayView text() const { return m_text; }
    bool textIsRaw() const { return m_textIsRaw; }

    // Appends the characters of a raw value with its references replaced; false (and an
    // error) for an unknown or invalid reference.
    bool decode(QByteArrayView raw, QByteArray *out);
    // Appends the text of the current element up to its end; the text of child elements is
    // skipped. Called on a start element; false on an error.
    bool readElementText(QByteArray *out);
    // Reads on to the next start element inside the current element; false at its end.
    bool readNextStartElement();
    // Reads on to the end of the current start element.
    void skipCurrentElement();

private:
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value;
    };

    Token fail(const QString &message);
    Token readText();
    Token readStartTag();
    Token readEndTag();
    Token readCharacterData();
    bool skipPast(QByteArrayView terminator);
    QByteArrayView readName();
    void skipSpace();

    QByteArrayView m_document;
    qsizetype m_position = 0;
    Token m_token = Token::NoToken;
    QByteArrayView m_name;
    QByteArrayView m_text;
    bool m_textIsRaw = false;
    // The current element closes itself ("<c/>"): its end comes as the next token.
    bool m_pendingEnd = false;
    bool m_rootSeen = false;
    QVarLengthArray<QByteArrayView, 32> m_open; // qualified names of the open elements
    QVarLengthArray<Attribute, 8> m_attributes;
    QString m_errorString;
};
