/*
 * Parses the two tick-chart replies into a TickSeries. A reply holds a code (preceded by a tag and
 * half in the small form), a comma list of quote values, then W, X and binary wire ticks. Both
 * entry points find the instrument with takeInstrument, which clears the quote row when the
 * instrument changes, then hand the rest to applyBody. applyBody reads the values with readValues
 * and, only when all were read and a ';' follows them, passes the remainder to applySlots, which
 * replaces slots or merges one tick. Each step reports through a TickReplyResult: its status
 * starts as Applied and is lowered to Partial or Malformed, and a default result means Ignored.
 */
#include "core/ticks/tick_series.h"

#include "core/bars/bar_math.h"
#include "core/bars/peer_numbers.h"
#include "core/market/stock_table.h"
#include "core/quotes/quote_update.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// The fields of the large reply's value list in order, after the decimals.
constexpr int kLargeFields[] = {
    kQuotePrevClose, kQuoteOpen, kQuoteHigh, kQuoteLow, kQuoteLast, kQuoteTotalVolume, kQuoteLastVolume,
    kQuoteAmount,
    9, 12, 13, 14, 15, 16, 17, 18, 19, 20,    // bids: price, volume, levels 1..5
    10, 21, 22, 23, 24, 25, 26, 27, 28, 29,   // asks
    kQuoteLimitUp, kQuoteLimitDown, kQuoteOpenInterest, kQuoteAverage, kQuoteTotalBid, kQuoteTotalAsk,
};
constexpr int kSmallFields[] = {
    kQuotePrevClose, kQuoteOpen, kQuoteHigh, kQuoteLow, kQuoteLast, kQuoteTotalVolume, kQuoteLastVolume,
    kQuoteAmount, kQuoteLimitUp, kQuoteLimitDown, kQuoteOpenInterest,
};
// With the leading decimals value, the two lists read 35 and 12 values, the v1..v35 and v1..v12 of
// the two reply forms.
static_assert(std::size(kLargeFields) == 34 && std::size(kSmallFields) == 11);

// Takes the text up to the next ';' off the front of rest; false when no
// ';' is left.
bool takePart(QByteArrayView& rest, QByteArrayView& part)
{
    // Example: rest "AB;CD" gives part "AB" and leaves rest "CD"; with no ';' both views are left
    // untouched.
    const qsizetype end = rest.indexOf(';');
    if (end < 0)
        return false;
    part = rest.first(end);
    rest = rest.sliced(end + 1);
    return true;
}

enum class ValuesRead { All, Short, Malformed };

// The value list: decimals, then the fields in order. A list that stops
// early keeps the values read (and leaves the change alone).
ValuesRead readValues(TickQuote& quote, QByteArrayView list, std::span<const int> fields, bool largeAmount)
{
    qsizetype start = 0;
    // One more than the field count, because the decimals value comes first.
    const qsizetype count = qsizetype(fields.size()) + 1;
    for (qsizetype i = 0; i < count; ++i) {
        // After the last comma the next start lies past the end. Example: "2,10" read against
        // three fields stops here after "10".
        if (start > list.size())
            return ValuesRead::Short;
        qsizetype end = list.indexOf(',', start);
        if (end < 0)
            end = list.size();
        const QByteArrayView text = list.sliced(start, end - start);
        start = end + 1;
        // A trailing empty field ("2,10,") also counts as a short list, not a malformed one.
        if (text.trimmed().isEmpty() && end == list.size())
            return ValuesRead::Short;
        const std::optional<double> value = readDecimal(text);
        if (!value)
            return ValuesRead::Malformed;
        if (i == 0) {
            // Clamping before the int cast keeps a huge or negative wire value inside int range.
            quote.decimals = clampDecimals(int(std::clamp(*value, -1.0, 99.0)));
            continue;
        }
        const int id = fields[std::size_t(i - 1)];
        double v = *value;
        if (id == kQuoteTotalVolume)
            v = std::trunc(v);
        else if (id == kQuoteAmount)
            v = std::trunc(v) * (largeAmount ? quoteAmountMultiplier(quote.stock) : 1.0);
        quote.set(id, v);
    }
    // Reached only when every field was read, so a short list keeps the previous change.
    quote.recomputeChange();
    return ValuesRead::All;
}

// Looks the code up; a different instrument clears the row first.
const STOCK_NAME* takeInstrument(TickSeries& series, QByteArrayView code, const StockTable& table,
                                 TickReplyResult& result)
{
    if (code.isEmpty())
        return nullptr;
    const STOCK_NAME* stock = table.FindStockByExactCode(code);
    if (!stock)
        return nullptr;
    // The same code under another kind also counts as a new instrument.
    if (series.quote.stock.codeBytes() != stock->codeBytes() || series.quote.stock.kind != stock->kind) {
        series.quote.clearValues();
        result.newInstrument = true;
    }
    // The table's record is assigned on every reply, not only when the instrument changes.
    series.quote.stock = *stock;
    return stock;
}

// W, X and the ticks: steps shared by both replies.
void applySlots(TickSeries& series, QByteArrayView rest, TickReplyResult& result)
{
    QByteArrayView wText, xText;
    // Missing W or X: the quote values already read stay applied.
    if (!takePart(rest, wText) || !takePart(rest, xText)) {
        result.status = TickReplyStatus::Partial;
        return;
    }
    const std::optional<int32_t> w = readInt32(wText);
    const std::optional<int32_t> x = readInt32(xText);
    // Any W of 1 or less, negative included, is a merge, so only the upper bound needs checking
    // here.
    if (!w || !x || *w > kMaxTickSlots) {
        result.status = TickReplyStatus::Malformed;
        return;
    }
    const bool merge = *w <= 1;
    if (!merge) {
        // A replace starts from empty slots; the array is only reallocated
        // when the day's capacity changes.
        if (series.capacity() == *w)
            std::fill(series.slots.begin(), series.slots.end(), TICK_SLOT{});
        else
            series.slots.assign(std::size_t(*w), TICK_SLOT{});
    }
    // Read after any resize, so a replace checks X against its new W.
    const int capacity = series.capacity();
    // Example: W 240 with X 241 writes nothing. A replace that lands here has still cleared its
    // slots and is still marked replaced below.
    if (*x < 0 || *x > capacity || (merge && *x < 1)) {
        // Slots outside the day (or a merge into slot −1) are never written.
        result.status = TickReplyStatus::Partial;
    } else if (merge) {
        // The tick starts right after X's ';'; fewer than 20 bytes left makes the reply Partial.
        if (const auto tick = readWireTick(rest)) {
            series.slots[std::size_t(*x - 1)] = *tick;
            result.mergedSlot = *x - 1;
            result.slotsWritten = 1;
        } else {
            result.status = TickReplyStatus::Partial;
        }
    } else {
        // Bytes decide how many ticks fit. Example: X 5 with 70 bytes writes 3 ticks and reports
        // Partial.
        const int available = int(std::min<qsizetype>(rest.size() / qsizetype(TICK_SLOT::kWireSize), *x));
        for (int i = 0; i < available; ++i)
            series.slots[std::size_t(i)] = *readWireTick(rest.sliced(qsizetype(i) * qsizetype(TICK_SLOT::kWireSize)));
        result.slotsWritten = available;
        if (available < *x)
            result.status = TickReplyStatus::Partial;
    }
    if (!merge) {
        result.replaced = true;
        series.hasData = true;
    }
}

TickReplyResult applyBody(TickSeries& series, QByteArrayView rest, std::span<const int> fields, bool large)
{
    TickReplyResult result;
    result.status = TickReplyStatus::Applied;
    QByteArrayView values;
    // With no ';' after the values, the whole rest is the value list and the reply ends there.
    const bool ended = !takePart(rest, values);
    if (ended)
        values = rest;
    switch (readValues(series.quote, values, fields, large)) {
    case ValuesRead::Malformed:
        result.status = TickReplyStatus::Malformed;
        return result;
    case ValuesRead::Short:
        result.status = TickReplyStatus::Partial;
        return result;
    case ValuesRead::All:
        break;
    }
    if (ended) {
        result.status = TickReplyStatus::Partial;
        return result;
    }
    applySlots(series, rest, result);
    return result;
}

} // namespace

int TickSeries::lastPricedSlot() const
{
    // Scans backwards from the last slot, so an empty series or one with no price gives −1.
    for (int i = capacity() - 1; i >= 0; --i)
        if (slots[std::size_t(i)].priced())
            return i;
    return -1;
}

void TickSeries::clear()
{
    slots.clear();
    // Also asks the vector to give back its storage, not just to drop its elements.
    slots.shrink_to_fit();
    quote.clearValues();
    hasData = false;
}

TickReplyResult applyTickReply(TickSeries& series, QByteArrayView payload, const StockTable& table,
                               QByteArrayView expectedCode)
{
    QByteArrayView rest = payload;
    QByteArrayView code;
    if (!takePart(rest, code))
        return {};
    if (!expectedCode.isEmpty() && code != expectedCode)
        return {};
    // A scratch result, because applyBody builds a fresh one; its newInstrument flag is copied
    // over afterwards.
    TickReplyResult found;
    if (!takeInstrument(series, code, table, found))
        return {};
    TickReplyResult result = applyBody(series, rest, kLargeFields, true);
    result.newInstrument = found.newInstrument;
    return result;
}

std::optional<SmallTickTarget> smallTickTarget(QByteArrayView payload)
{
    QByteArrayView rest = payload;
    QByteArrayView tagText, halfText;
    if (!takePart(rest, tagText) || !takePart(rest, halfText))
        return std::nullopt;
    // The tag decides which window keeps the reply: digits only.
    if (tagText.isEmpty() || tagText.size() > 9
        || !std::all_of(tagText.begin(), tagText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::optional<int32_t> tag = readInt32(tagText);
    const std::optional<int32_t> half = readInt32(halfText);
    if (!tag || !half)
        return std::nullopt;
    // Any nonzero half selects the lower half.
    return SmallTickTarget{*tag, *half == 0 ? 0 : 1};
}

TickReplyResult applySmallTickReply(TickSeries (&halves)[2], QByteArrayView payload, const StockTable& table)
{
    const std::optional<SmallTickTarget> target = smallTickTarget(payload);
    if (!target)
        return {};
    QByteArrayView rest = payload;
    QByteArrayView skip, code;
    // The tag and half were already checked by smallTickTarget, so these two takes succeed.
    takePart(rest, skip);
    takePart(rest, skip);
    if (!takePart(rest, code))
        return {};
    // The instrument is compared and replaced only within the half the reply names.
    TickSeries& series = halves[target->half];
    TickReplyResult found;
    if (!takeInstrument(series, code, table, found))
        return {};
    // The small form's amount is taken without the instrument's multiplier.
    TickReplyResult result = applyBody(series, rest, kSmallFields, false);
    result.newInstrument = found.newInstrument;
    return result;
}

} // namespace qdx
