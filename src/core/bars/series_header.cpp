/*
 * Derives a header's Taiwan code flags from its stock record and turns its decimals into a clamped
 * count, a printf-style price format and a scale.
 */
#include "core/bars/series_header.h"

#include "core/bars/bar_math.h"
#include "core/text/code_page.h"

namespace qdx {

CodeFlags deriveCodeFlags(const STOCK_NAME& stock, Region region)
{
    CodeFlags flags;
    if (region != Region::Taiwan)
        return flags;
    const QByteArrayView code = stock.codeBytes();
    if (code.isEmpty())
        return flags;
    flags.warrant = code.size() > 1 && code[0] == '0' && code[1] != '0';
    flags.belowLetters = static_cast<unsigned char>(code[0]) < 'A';
    flags.futures = code[0] == 'A';
    // "債" in Big5, the code page of Taiwan names.
    static const QByteArray bond = encodeCodePage(QStringLiteral("債"), CodePage::Big5);
    // Bond futures need both the 'A' code and the encoded bond character inside the name bytes; an
    // empty encoding leaves the flag false.
    flags.bondFutures = flags.futures && !bond.isEmpty() && stock.nameBytes().indexOf(bond) >= 0;
    return flags;
}

void SeriesHeader::setDecimals(int value)
{
    decimals = clampDecimals(value);
}

QByteArray SeriesHeader::priceFormat() const
{
    return "%." + QByteArray::number(decimals) + 'f';
}

double SeriesHeader::scale() const
{
    return priceScale(decimals);
}

} // namespace qdx
