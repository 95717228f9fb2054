/*
 * Applies the tagged form of day bars. applyDayTaggedForm checks the first byte and the four-field
 * header, ignores payloads for an instrument that is not shown, and parses up to kMaxBars bars
 * with parseItems before changing anything. The first byte then chooses the change. A full load
 * resets the series to the bars received and zeroes the profit figures. Older bars are prepended,
 * and afterOlderBars adjusts the view. Latest bars are put before the placeholder.
 */
#include "core/bars/day_tagged_form.h"

#include "core/bars/day_form_fields.h"
#include "core/bars/day_labels.h"
#include "core/codec/byte_reader.h"

#include <algorithm>
#include <vector>

namespace qdx {

namespace {

enum class BarParse { ok, malformed };

// 'N' sets the reference K and the close; prices are K - v in price units
// and only count while K is not 0; the rest are plain numbers or text.
BarParse parseItems(K_DAY_BAR& bar, QByteArrayView items, double scale)
{
    // Unlike the letter form, non-price items are read even before an 'N', a negative K still
    // counts, and a price item seen while K is 0 is skipped without its value being parsed.
    int64_t reference = 0;
    FieldSplitter fields(items, ',');
    QByteArrayView item;
    while (fields.next(item)) {
        if (item.isEmpty())
            continue;
        const char letter = item[0];
        const QByteArrayView value = item.sliced(1);
        switch (letter) {
        case 'N': {
            const auto v = readInteger(value);
            if (!v)
                return BarParse::malformed;
            reference = *v;
            bar.close = static_cast<double>(reference) / scale;
            break;
        }
        case 'P': {
            const auto v = readDecimal(value);
            if (!v)
                return BarParse::malformed;
            // The ratio is stored as read, not divided by scale.
            bar.mainRatio = *v;
            break;
        }
        case 'S':
            setDayState(bar, value);
            break;
        case 'V': case 'W': case 'X': case 'Y': case 'Z': {
            const auto v = readInt32(value);
            if (!v)
                return BarParse::malformed;
            // Example: 'X' is 'V' + 2, so it writes targets[2], midHolder.
            int32_t* targets[] = {&bar.volume, &bar.retail, &bar.midHolder, &bar.largeHolder, &bar.mainForce};
            *targets[letter - 'V'] = *v;
            break;
        }
        case 'O': case 'H': case 'L': case 'A': case 'B': case 'D': case 'E': case 'F': case 'G': case 'T': {
            if (reference == 0)
                break;
            const auto v = readInteger(value);
            if (!v)
                return BarParse::malformed;
            const double price = (static_cast<double>(reference) - static_cast<double>(*v)) / scale;
            switch (letter) {
            case 'O': bar.open = price; break;
            case 'H': bar.high = price; break;
            case 'L': bar.low = price; break;
            case 'A': bar.navigation = price; break;
            case 'B': bar.direction = price; break;
            // The difference uses the close known when 'D' is read; an 'N' that comes after it
            // changes close but not this difference.
            case 'D':
                bar.decision = price;
                bar.closeMinusDecision = bar.close - bar.decision;
                break;
            case 'E': bar.invEnergy = price; break;
            case 'F': bar.invAverage = price; break;
            case 'G': bar.invTrend = price; break;
            default: bar.refPrice = price; break;
            }
            break;
        }
        default:
            break;
        }
    }
    return BarParse::ok;
}

} // namespace

// Example: firstVisibleBefore 40 with 100 bars prepended gives 140, the same bar as before.
// firstVisibleBefore 0 with 100 prepended gives 95 and a redraw; with 3 prepended, max(0, -2)
// gives 0.
void afterOlderBars(DaySeries& series, int prepended, int firstVisibleBefore, BarFormResult& result)
{
    result.keepCursorDistance = prepended > 0;
    series.header.firstVisible = firstVisibleBefore + prepended;
    if (firstVisibleBefore == 0 && prepended > 0) {
        series.header.firstVisible = std::max(0, prepended - 5);
        result.redraw = true;
    }
}

BarFormResult applyDayTaggedForm(DaySeries& series, QByteArrayView payload, const SeriesContext& context)
{
    BarFormResult result;
    ByteReader reader(payload);
    uint8_t firstByte = 0;
    if (!reader.readU8(firstByte)
        || (firstByte != kDayTaggedFull && firstByte != kDayTaggedOlder && firstByte != kDayTaggedLatest))
        return result;

    QByteArrayView header, kind, rawCode, decimalsText, nText;
    if (!reader.readToken(';', header)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    FieldSplitter fields(header, ',');
    if (!fields.next(kind) || !fields.next(rawCode) || !fields.next(decimalsText) || !fields.next(nText)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    const auto decimals = readInteger(decimalsText);
    const auto n = readInteger(nText);
    if (!decimals || !n || *n < 0) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    // A payload for an instrument that is not shown returns before any bar is parsed, with a
    // default result.
    if (!context.shown || !sameKindAndRawCode(kind, rawCode, *context.shown))
        return result;

    // A repeated history page must not be prepended twice.
    if (firstByte == kDayTaggedOlder) {
        // The peek reads the first bar's time without moving reader. A page whose first time is
        // not earlier than series[0] returns the default result and is not parsed.
        ByteReader peek(reader.rest());
        int32_t firstTime = 0;
        if (!peek.readI32(firstTime) || !(firstTime < series[0].time))
            return result;
    }

    const SeriesHeader newHeader = headerForShown(series.header, *context.shown, *decimals);
    const double scale = newHeader.scale();
    // Capping n at kMaxBars bounds how many bars are asked of readItemBars, and keeps the int
    // casts below in range.
    const int64_t wanted = std::min<int64_t>(*n, DaySeries::kMaxBars);
    std::vector<K_DAY_BAR> parsed;
    const ItemBarsRead read = readItemBars(reader, wanted, separatorLabelStyle(context), parsed,
                                           [scale](K_DAY_BAR& bar, QByteArrayView items) {
                                               return parseItems(bar, items, scale) == BarParse::ok;
                                           });
    if (read == ItemBarsRead::malformed) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    // A short read is Partial, but each branch below still applies the bars that arrived.
    result.status = read == ItemBarsRead::complete ? BarFormStatus::Applied : BarFormStatus::Partial;

    series.header = newHeader;
    switch (firstByte) {
    case kDayTaggedFull:
        series.header.firstVisible = 0;
        series.header.flags = deriveCodeFlags(series.header.stock, context.region);
        // A payload cut short keeps the bars that arrived and no more.
        series.ResetBars(read == ItemBarsRead::complete ? static_cast<int>(wanted)
                                                         : static_cast<int>(parsed.size()));
        for (int i = 0; i < static_cast<int>(parsed.size()); ++i)
            if (series.PutBar(i, parsed[static_cast<std::size_t>(i)], PutMode::overwrite))
                ++result.barsApplied;
        // A full load zeroes the profit figures held from the previous load.
        series.profitAmount = 0;
        series.profitRate = 0;
        result.resetZoom = true;
        break;
    case kDayTaggedOlder: {
        const int firstVisibleBefore = series.header.firstVisible;
        result.barsApplied = series.Prepend(parsed);
        afterOlderBars(series, result.barsApplied, firstVisibleBefore, result);
        break;
    }
    default:
        // Each index is taken from the count as it is then: a bar that grew
        // the series moves the next one up with it.
        for (int i = 0; i < static_cast<int>(parsed.size()); ++i)
            if (series.PutBar(series.count() + i - 2, parsed[static_cast<std::size_t>(i)],
                              PutMode::insertBeforeLast))
                ++result.barsApplied;
        result.redraw = true;
        break;
    }
    return result;
}

} // namespace qdx
