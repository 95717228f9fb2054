/*
 * Applies the letter form of day bars to a DaySeries. applyDayLetterForm checks the first byte,
 * reads and checks the six-field header, and leaves the series alone when the header names an
 * instrument other than the shown one. It parses every bar through readItemBars, with parseItems
 * as the per-bar callback, before anything in the series is touched. Only then does it install the
 * new header, size the series on a full load, and write the parsed bars from index `first`. A full
 * load overwrites; an update appends.
 */
#include "core/bars/day_letter_form.h"

#include "core/bars/day_form_fields.h"
#include "core/bars/day_labels.h"
#include "core/codec/byte_reader.h"

#include <algorithm>
#include <vector>

namespace qdx {

namespace {

// Number of bars in front of the visible ones after a full load.
constexpr int kVisibleAfterFullLoad = 80;

// Outcome of one bar's item list; the callback turns malformed into false.
enum class BarParse { ok, malformed };

// Items are one letter and an integer v. Only an 'N' item (K := v, close :=
// K/scale) is used until a positive K is known; after it the price letters
// are K - v in price units.
BarParse parseItems(K_DAY_BAR& bar, QByteArrayView items, double scale)
{
    // reference is K. Only 'N' sets it. Example with scale 100: items N1050,O20 give close
    // 1050/100 = 10.50 and open (1050 - 20)/100 = 10.30.
    int64_t reference = 0;
    // Records whether a 'Q' item came, so closeMinusDecision is derived only when there is a
    // decision to subtract.
    bool decisionSet = false;
    FieldSplitter fields(items, ',');
    QByteArrayView item;
    while (fields.next(item)) {
        // An empty item is passed over rather than treated as malformed.
        if (item.isEmpty())
            continue;
        const char letter = item[0];
        const QByteArrayView value = item.sliced(1);
        if (letter != 'N' && reference <= 0)
            continue;
        switch (letter) {
        case 'N': {
            const auto v = readInteger(value);
            if (!v)
                return BarParse::malformed;
            reference = *v;
            bar.close = static_cast<double>(reference) / scale;
            break;
        }
        // The five price letters share one reading: v is an offset below K, so a negative v gives
        // a price above the close.
        case 'O': case 'H': case 'L': case 'Q': case 'R': {
            const auto v = readInteger(value);
            if (!v)
                return BarParse::malformed;
            const double price = (static_cast<double>(reference) - static_cast<double>(*v)) / scale;
            switch (letter) {
            case 'O': bar.open = price; break;
            case 'H': bar.high = price; break;
            case 'L': bar.low = price; break;
            case 'Q': bar.decision = price; decisionSet = true; break;
            default: bar.navigation = price; break;
            }
            break;
        }
        case 'S':
            // 'S' and 'U' each keep only the first character of their value, in state slots 0 and
            // 1; an empty value writes a NUL.
            bar.state[0] = value.isEmpty() ? '\0' : value[0];
            break;
        case 'U':
            bar.state[1] = value.isEmpty() ? '\0' : value[0];
            break;
        case 'V': {
            // Volume goes through readInt32, not the readInteger used for prices; a failed read
            // rejects the whole payload.
            const auto v = readInt32(value);
            if (!v)
                return BarParse::malformed;
            bar.volume = *v;
            break;
        }
        // Any other letter is ignored without error.
        default:
            break;
        }
    }
    // Every other form derives this on receipt; the letter form carries the
    // decision as 'Q' and gets the same reading.
    if (decisionSet)
        bar.closeMinusDecision = bar.close - bar.decision;
    return BarParse::ok;
}

} // namespace

// Returns a default result, with the series unchanged, when the first byte is neither
// kDayLetterFull nor kDayLetterUpdate or when the header is for another instrument. A missing or
// unreadable header field, or a negative total, first or n, gives Malformed.
BarFormResult applyDayLetterForm(DaySeries& series, QByteArrayView payload, const SeriesContext& context)
{
    BarFormResult result;
    ByteReader reader(payload);
    uint8_t firstByte = 0;
    if (!reader.readU8(firstByte) || (firstByte != kDayLetterFull && firstByte != kDayLetterUpdate))
        return result;
    const bool full = firstByte == kDayLetterFull;

    QByteArrayView header;
    if (!reader.readToken(';', header)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    QByteArrayView kind, rawCode, decimalsText, totalText, firstText, nText;
    FieldSplitter fields(header, ',');
    if (!fields.next(kind) || !fields.next(rawCode) || !fields.next(decimalsText) || !fields.next(totalText)
        || !fields.next(firstText) || !fields.next(nText)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    const auto decimals = readInteger(decimalsText);
    const auto total = readInteger(totalText);
    const auto first = readInteger(firstText);
    const auto n = readInteger(nText);
    if (!decimals || !total || !first || !n || *total < 0 || *first < 0 || *n < 0) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    if (!context.shown || !sameKindAndRawCode(kind, rawCode, *context.shown))
        return result;

    // The new header is built but not stored yet, so a malformed bar later on leaves series.header
    // as it was; its scale converts the integer prices.
    const SeriesHeader newHeader = headerForShown(series.header, *context.shown, *decimals);
    const double scale = newHeader.scale();

    // Parse everything first: a bad number anywhere leaves the series as it was.
    std::vector<K_DAY_BAR> parsed;
    const ItemBarsRead read = readItemBars(reader, *n, separatorLabelStyle(context), parsed,
                                           [scale](K_DAY_BAR& bar, QByteArrayView items) {
                                               return parseItems(bar, items, scale) == BarParse::ok;
                                           });
    if (read == ItemBarsRead::malformed) {
        result.status = BarFormStatus::Malformed;
        return result;
    }

    // From here on the series changes. A full load with total 0 keeps the existing bar count, but
    // its parsed bars are still overwritten from first.
    series.header = newHeader;
    if (full && *total > 0) {
        // total is capped at kMaxBars before the narrowing cast, so a very large total cannot
        // overflow int.
        const int count = static_cast<int>(std::min<int64_t>(*total, DaySeries::kMaxBars));
        series.header.flags = deriveCodeFlags(series.header.stock, context.region);
        series.ResetBars(count);
        // Example: total 200 gives firstVisible 120, showing the last 80 bars; a series of 80 or
        // fewer bars starts at bar 0.
        series.header.firstVisible = series.count() > kVisibleAfterFullLoad
            ? series.count() - kVisibleAfterFullLoad : 0;
        result.resetZoom = true;
        result.cursorToLatest = true;
        result.redraw = true;
    } else if (!full) {
        result.redraw = true;
    }
    const PutMode mode = full ? PutMode::overwrite : PutMode::append;
    // index is 64-bit because first may exceed int; the bound check below keeps the cast to int in
    // range, and DaySeries::PutBar refuses an index at or past count.
    int64_t index = *first;
    for (const K_DAY_BAR& bar : parsed) {
        if (index > DaySeries::kMaxBars)
            break;   // outside any series: PutBar would store nothing
        // barsApplied counts only the bars that PutBar reports as stored, so it can fall short of
        // parsed.size().
        if (series.PutBar(static_cast<int>(index), bar, mode))
            ++result.barsApplied;
        ++index;
    }
    // An incomplete read still applies the bars that arrived, and reports Partial.
    result.status = read == ItemBarsRead::complete ? BarFormStatus::Applied : BarFormStatus::Partial;
    return result;
}

} // namespace qdx
