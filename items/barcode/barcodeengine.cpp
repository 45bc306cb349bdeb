/*
 * Encodes a BarcodeRequest through the zint library and returns either the symbol's dark
 * rectangles or a BarcodeSymbol that says why none could be made. encode looks up the symbology,
 * checks the fixed length, builds the Codabar start and stop characters, turns the content into
 * bytes and refuses content that zint would silently alter. It then creates a zint symbol, sets
 * its options, encodes to vector form and copies the bars out. Every failure is one of three
 * kinds, and the kind decides whether the caller shows a warning, the library error box or the
 * data error box.
 */
#include "barcodeengine.h"

#include "items/barcode/barcodeencoding.h"
#include "items/barcode/barcodesymbology.h"

#include <QCoreApplication>

#include <zint.h>

#include <memory>

namespace {

const QString libraryErrorTitle = QStringLiteral("Barcode Library Error");

// Lets a unique_ptr own the zint symbol, so ZBarcode_Delete runs on every return after
// ZBarcode_Create, including the early failure returns.
struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolHandle = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The text names the step that failed, so a zint complaint during encoding reads "bcCreate: "
// followed by zint's own message.
BarcodeSymbol libraryFailure(const QString &step, const QString &text)
{
    BarcodeSymbol symbol;
    symbol.failure = BarcodeSymbol::Failure::Library;
    symbol.errorTitle = libraryErrorTitle;
    symbol.errorText = step + QStringLiteral(": ") + text;
    return symbol;
}

// Data failures are titled with the raw content, not the translated bytes, so the user sees what
// they typed.
BarcodeSymbol dataFailure(const QString &content, const QString &text)
{
    BarcodeSymbol symbol;
    symbol.failure = BarcodeSymbol::Failure::Data;
    symbol.errorTitle = BarcodeEngine::dataErrorTitle(content);
    symbol.errorText = text;
    return symbol;
}

QString translated(const char *text)
{
    return QCoreApplication::translate("BarcodeEngine", text);
}

// Content that zint would accept but encode as something else is refused here; the rest of the
// checking is zint's.
std::optional<QString> refusal(const BarcodeSymbology &symbology, const QString &content,
                               bool checkDigit)
{
    // Each character is tested on its own; an empty content passes this rule.
    if (symbology.digitsOnly) {
        for (const QChar character : content) {
            if (character < QLatin1Char('0') || character > QLatin1Char('9'))
                return translated("Only the digits 0 to 9 can be encoded");
        }
    }
    // These rules look at request.content before escape translation, so a backslash escape in
    // digits-only data is refused as a non-digit. For Interleaved 2 of 5, "12345" passes with a
    // check digit (5 + 1 = 6, even) and is refused without one.
    if (symbology.engineSymbology == BARCODE_CODE39) {
        for (const QChar character : content) {
            if (character >= QLatin1Char('a') && character <= QLatin1Char('z'))
                return translated("Code 39 cannot encode lower case letters");
        }
    }
    // Interleaved 2 of 5 encodes digits in pairs; zint would put a 0 in front of an odd count.
    if (symbology.engineSymbology == BARCODE_C25INTER && (content.size() + checkDigit) % 2 != 0)
        return checkDigit ? translated("Interleaved 2 of 5 with a check digit needs an odd number "
                                       "of digits")
                          : translated("Interleaved 2 of 5 needs an even number of digits");
    // Empty content skips this test; any UPC-E kind has a fixed length, so encode already refused
    // empty content before getting here.
    if (symbology.engineSymbology == BARCODE_UPCE && !content.isEmpty()
        && content.at(0) != QLatin1Char('0') && content.at(0) != QLatin1Char('1'))
        return translated("The UPC-E number system (the first digit) must be 0 or 1");
    return std::nullopt;
}

// With addOnStart 7, "123456712" becomes "1234567+12". Kinds without an add-on (0), and data too
// short to reach the add-on, pass through unchanged.
QByteArray withAddOnSeparator(const QByteArray &data, int addOnStart)
{
    if (addOnStart <= 0 || addOnStart >= data.size())
        return data;
    return data.left(addOnStart) + '+' + data.mid(addOnStart);
}

void applyOptions(zint_symbol *symbol, const BarcodeSymbology &symbology,
                  const BarcodeRequest &request, qsizetype dataLength, BarcodeSymbol &result)
{
    // Besides setting zint's options, records the PDF417 size in the result so the caller can see
    // what was actually asked for.
    switch (symbology.engineSymbology) {
    case BARCODE_C25STANDARD:
    case BARCODE_C25INTER:
        // A modulo 10 check digit in the bars, left out of zint's own text.
        symbol->option_2 = request.checkDigit ? 2 : 0;
        break;
    case BARCODE_CODE39:
    case BARCODE_CODABAR:
        // These two kinds use option value 1 for the check digit, where the 2 of 5 codes above use
        // 2.
        symbol->option_2 = request.checkDigit ? 1 : 0;
        break;
    case BARCODE_PDF417: {
        // The length is the content's character count, not the byte count after the Codabar
        // characters or the add-on separator are added.
        const QSize size = BarcodeEncoding::pdf417Size(dataLength, request.ecLevel, request.columns,
                                                       request.rows);
        symbol->option_1 = BarcodeEncoding::clampedPdf417EcLevel(request.ecLevel);
        symbol->option_2 = size.width();
        symbol->option_3 = size.height();
        result.pdf417Columns = size.width();
        result.pdf417Rows = size.height();
        break;
    }
    case BARCODE_QRCODE:
        // The stored levels 0 to 3 are L, M, Q and H; zint counts them from 1.
        symbol->option_1 = std::clamp(request.ecLevel, 0, 3) + 1;
        break;
    case BARCODE_DATAMATRIX:
        // Data Matrix is listed as square in the symbology table, so only square symbols are asked
        // for.
        symbol->option_3 = DM_SQUARE;
        break;
    default:
        break;
    }
}

// Walks zint's linked list of vector rectangles; zero-sized rectangles are skipped along with the
// white ones.
void collectBars(const zint_symbol *symbol, BarcodeSymbol &result)
{
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next) {
        // White rectangles are gaps, not bars.
        constexpr int white = 8;
        if (rect->colour == white)
            continue;
        if (rect->width > 0.0f && rect->height > 0.0f)
            result.bars.append(QRectF(rect->x, rect->y, rect->width, rect->height));
    }
    result.moduleRows = symbol->rows;
    result.moduleColumns = symbol->width;
}

} // namespace

// For "AB" followed by a zero character and then "CD", the title is "BCSetTextA(AB)"; content
// without a zero character appears whole.
QString BarcodeEngine::dataErrorTitle(const QString &content)
{
    const qsizetype zero = content.indexOf(QChar(0));
    return QStringLiteral("BCSetTextA(") + (zero < 0 ? content : content.left(zero))
           + QStringLiteral(")");
}

// The checks run in a fixed order: unknown kind, length, Codabar setting, Latin-1 conversion,
// refusal rules, then zint itself. Only the first problem found is reported.
BarcodeSymbol BarcodeEngine::encode(const BarcodeRequest &request, const BarcodeSettings &settings)
{
    const BarcodeSymbology *symbology = BarcodeSymbology::find(request.symbology);
    if (!symbology)
        return libraryFailure(QStringLiteral("bcSetBCType"),
                              translated("Unknown barcode symbology %1").arg(request.symbology));
    // Counts QString characters before escapes are translated. EAN-8 with "12345678" reports
    // required length 7 and actual length 8.
    if (symbology->fixedLength > 0 && request.content.size() != symbology->fixedLength) {
        BarcodeSymbol mismatch;
        mismatch.failure = BarcodeSymbol::Failure::LengthMismatch;
        mismatch.errorTitle = QStringLiteral("Barcode");
        mismatch.errorText
            = QStringLiteral(
                  "Mismatch between required text length (%1) and actual text length (%2)")
                  .arg(symbology->fixedLength)
                  .arg(request.content.size());
        return mismatch;
    }

    QByteArray prefix;
    QByteArray suffix;
    // The start and stop characters wrap the whole data, add-on separator included: "123456" with
    // "A&B" becomes "A123456B".
    if (symbology->engineSymbology == BARCODE_CODABAR) {
        const auto startStop = BarcodeEncoding::codabarStartStop(settings.codabarStartStop);
        if (!startStop)
            return libraryFailure(
                QStringLiteral("bcSetFormatA"),
                translated("The Codabar start and stop characters \"%1\" are not of the form "
                           "X&Y with X and Y each one of A, B, C or D")
                    .arg(settings.codabarStartStop));
        prefix.append(startStop->first);
        suffix.append(startStop->second);
    }

    const std::optional<QByteArray> data
        = BarcodeEncoding::dataBytes(request.content, settings.translateEscapes);
    if (!data)
        return dataFailure(request.content,
                           translated("Characters outside Latin-1 cannot be encoded"));
    if (const std::optional<QString> reason
        = refusal(*symbology, request.content, request.checkDigit))
        return dataFailure(request.content, *reason);

    const QByteArray bytes = prefix + withAddOnSeparator(*data, symbology->addOnStart) + suffix;
    SymbolHandle symbol(ZBarcode_Create());
    if (!symbol)
        return libraryFailure(QStringLiteral("bcAlloc"), translated("Out of memory"));
    symbol->symbology = symbology->engineSymbology;
    // DATA_MODE hands the bytes to zint as they are, and show_hrt 0 leaves the human-readable line
    // to the layout code.
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    BarcodeSymbol result;
    applyOptions(symbol.get(), *symbology, request, request.content.size(), result);

    // The rotation of 0 keeps zint's top-left-origin layout, which the layout code maps into the
    // frame.
    const int code = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()),
        0);
    const QString engineText = QString::fromLatin1(symbol->errtxt);
    // Codes below ZINT_ERROR are warnings: the symbol is still made and zint's text is kept as the
    // warning.
    if (code >= ZINT_ERROR) {
        // Only these three codes blame the data; any other error goes to the library box.
        const bool dataProblem = code == ZINT_ERROR_TOO_LONG || code == ZINT_ERROR_INVALID_DATA
                                 || code == ZINT_ERROR_INVALID_CHECK;
        return dataProblem ? dataFailure(request.content, engineText)
                           : libraryFailure(QStringLiteral("bcCreate"), engineText);
    }
    if (code != 0)
        result.warning = engineText;
    // A valid result therefore always holds at least one bar, which the layout needs to work out
    // its bounds.
    if (!symbol->vector)
        return libraryFailure(QStringLiteral("bcDrawCB"), translated("No symbol was drawn"));
    collectBars(symbol.get(), result);
    if (result.bars.isEmpty())
        return libraryFailure(QStringLiteral("bcDrawCB"), translated("No symbol was drawn"));
    return result;
}
