/*
 * Parses the two profit-figure payloads into DaySeries::profitAmount and profitRate. Both read
 * only the text before the first ';' and split it on commas. The tagged variant takes A and B
 * items in any order and stores only those present, while the message variant needs all three
 * fields. On a matching instrument the figures are set and the status is Applied. The tagged
 * variant asks for a redraw even on a mismatch; the message variant asks only on a match.
 */
#include "core/bars/day_profit_form.h"

#include "core/bars/day_form_fields.h"
#include "core/codec/byte_reader.h"

#include <cstring>

namespace qdx {

namespace {

// The text up to the first ';', or all of it.
QByteArrayView beforeSemicolon(QByteArrayView text)
{
    // memchr is bounded by the view's size, so the text need not end in a NUL.
    const void* hit = std::memchr(text.data(), ';', static_cast<size_t>(text.size()));
    return hit ? text.first(static_cast<const char*>(hit) - text.data()) : text;
}

void askForRedraw(BarFormResult& result)
{
    result.cursorToLatest = true;
    result.redraw = true;
    result.saveCache = true;
}

} // namespace

BarFormResult applyDayProfitTagged(DaySeries& series, QByteArrayView payload, const SeriesContext&)
{
    BarFormResult result;
    ByteReader reader(payload);
    uint8_t firstByte = 0;
    if (!reader.readU8(firstByte) || firstByte != kDayProfitTagged)
        return result;

    // rest() begins after the first byte that was just read.
    FieldSplitter fields(beforeSemicolon(reader.rest()), ',');
    QByteArrayView kind, rawCode, item;
    if (!fields.next(kind) || !fields.next(rawCode)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    std::optional<int32_t> amount, rate;
    while (fields.next(item)) {
        // Items with other letters are skipped. A repeated A or B overwrites the earlier value, so
        // the last one wins.
        if (item.isEmpty() || (item[0] != 'A' && item[0] != 'B'))
            continue;
        const auto v = readInt32(item.sliced(1));
        if (!v) {
            result.status = BarFormStatus::Malformed;
            return result;
        }
        (item[0] == 'A' ? amount : rate) = *v;
    }
    askForRedraw(result);
    if (!sameKindAndRawCode(kind, rawCode, series.header.stock))
        return result;
    if (amount)
        series.profitAmount = *amount;
    if (rate)
        series.profitRate = *rate;
    result.status = BarFormStatus::Applied;
    return result;
}

BarFormResult applyDayProfitMessage(DaySeries& series, QByteArrayView text, const SeriesContext&)
{
    BarFormResult result;
    FieldSplitter fields(beforeSemicolon(text), ',');
    QByteArrayView code, amountText, rateText;
    // Both variants check their values before the code, so a malformed payload is reported as
    // Malformed even when it names another instrument.
    if (!fields.next(code) || !fields.next(amountText) || !fields.next(rateText)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    const auto amount = readInt32(amountText);
    const auto rate = readInt32(rateText);
    if (!amount || !rate) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    if (code.isEmpty() || code != series.header.stock.codeBytes())
        return result;
    series.profitAmount = *amount;
    series.profitRate = *rate;
    askForRedraw(result);
    result.status = BarFormStatus::Applied;
    return result;
}

} // namespace qdx
