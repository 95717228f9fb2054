/*
 * Validates and converts the comma-separated text fields of stock table records. parseDecimal
 * reads a signed number of at most ten digits, and parseDecimalIn adds a range check. splitFields
 * cuts a record into views of the caller's bytes without copying. isAcceptableCode and
 * isAcceptableRawCode admit only the code character set, and parseCodeFirstRecord combines these
 * checks to build a STOCK_NAME from a code,name,kind,market,decimals record.
 */
#include "core/market/stock_record_fields.h"

#include "core/market/stock_kind.h"

namespace qdx {

namespace {

// Accepts ASCII letters, digits and the seven listed symbols; every other byte is refused,
// including any byte above 0x7F.
bool isCodeCharacter(unsigned char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    switch (c) {
    case '-': case '_': case '&': case '#': case '+': case '@': case '!':
        return true;
    default:
        return false;
    }
}

bool charactersAcceptable(QByteArrayView text)
{
    for (char c : text)
        if (!isCodeCharacter(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

std::optional<int64_t> parseDecimal(QByteArrayView text)
{
    qsizetype i = 0;
    // A lone "-" leaves zero digits and fails, while "-0" yields 0.
    const bool negative = !text.isEmpty() && text.front() == '-';
    if (negative)
        i = 1;
    const qsizetype digits = text.size() - i;
    // Ten digits cap the magnitude at 9999999999, so the int64 accumulator cannot overflow.
    if (digits < 1 || digits > 10)
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::optional<int> parseDecimalIn(QByteArrayView text, int low, int high)
{
    const auto value = parseDecimal(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return static_cast<int>(*value);
}

QVarLengthArray<QByteArrayView, 8> splitFields(QByteArrayView record, qsizetype maxFields)
{
    QVarLengthArray<QByteArrayView, 8> fields;
    qsizetype start = 0;
    // Stops once maxFields fields are taken, and the tail after that comma is dropped:
    // "a,b,c,d,e,f" with 5 gives a to e. An empty record yields one empty field.
    while (fields.size() < maxFields) {
        const qsizetype comma = record.indexOf(',', start);
        if (comma < 0) {
            fields.append(record.sliced(start));
            break;
        }
        fields.append(record.sliced(start, comma - start));
        start = comma + 1;
    }
    return fields;
}

bool isAcceptableCode(QByteArrayView code)
{
    if (code.isEmpty() || code.size() > qsizetype(STOCK_NAME::kMaxCodeBytes))
        return false;
    const auto first = static_cast<unsigned char>(code.front());
    // Only the first byte may be a prefix byte; the rest go through the plain character check.
    const bool prefixByte = first >= 0x90 && first <= 0xB2;
    if (!prefixByte && !isCodeCharacter(first))
        return false;
    return charactersAcceptable(code.sliced(1));
}

bool isAcceptableRawCode(QByteArrayView code)
{
    return !code.isEmpty() && code.size() <= qsizetype(STOCK_NAME::kMaxRawCodeBytes)
           && charactersAcceptable(code);
}

std::optional<STOCK_NAME> parseCodeFirstRecord(QByteArrayView text)
{
    if (text.size() > kMaxStockRecordBytes)
        return std::nullopt;
    const auto fields = splitFields(text, 5);
    if (fields.size() < 5)
        return std::nullopt;
    const auto kind = parseDecimalIn(fields[2], 0, 0xFFFF);
    const auto market = parseDecimalIn(fields[3], 0, 0xFF);
    const auto decimals = parseDecimalIn(fields[4], 0, kMaxDecimals);
    if (!kind || !market || !decimals || !isAcceptableCode(fields[0]))
        return std::nullopt;
    STOCK_NAME record;
    record.setCode(fields[0]);
    record.setName(fields[1]);
    record.kind = static_cast<uint16_t>(*kind);
    record.market = static_cast<uint8_t>(*market);
    record.decimals = static_cast<uint8_t>(*decimals);
    // decimals was limited to 0..kMaxDecimals above, and this dereference relies on priceScaleFor
    // having a scale for every value in that range.
    record.priceScale = *priceScaleFor(*decimals);
    return record;
}

} // namespace qdx
