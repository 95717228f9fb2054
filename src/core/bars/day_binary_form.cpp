/*
 * Reads the binary full load of day bars and, when it names the instrument on show, replaces the
 * whole series with the bars it carries. applyDayBinaryForm checks the "code;decimals;" header and
 * the bar count, builds a fresh header from the stock table record, then calls parseBar once per
 * announced bar. Bars collect in a local vector, so a malformed bar rejects the payload before the
 * series is touched. Only after the loop does it reset the series, store the bars and clear the
 * profit figures.
 */
#include "core/bars/day_binary_form.h"

#include "core/bars/day_form_fields.h"
#include "core/bars/day_labels.h"
#include "core/codec/byte_reader.h"
#include "core/market/stock_table.h"

#include <algorithm>
#include <vector>

namespace qdx {

namespace {

// ended means the bytes ran out before a whole bar and keeps what came before; malformed means a
// price or text number could not be read and rejects the whole payload.
enum class BarParse { ok, ended, malformed };

BarParse parseBar(ByteReader& reader, K_DAY_BAR& bar, const DayLabelStyle& labels)
{
    // Fixed part: time, four prices, volume.
    constexpr qsizetype fixed = 4 + 4 * 8 + 4;
    // Fewer than these 40 bytes counts as a payload cut short, not a malformed one, and the time
    // and volume reads below rely on this single check.
    if (reader.remaining() < fixed)
        return BarParse::ended;
    reader.readI32(bar.time);
    for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close})
        if (!reader.readF64(*price))
            return BarParse::malformed;
    reader.readI32(bar.volume);

    // Each text ends at ';'; a missing ';' is treated as the end of the bytes, not as a bad bar.
    QByteArrayView texts[4];
    for (auto& text : texts)
        if (!reader.readToken(';', text))
            return BarParse::ended;
    double* lines[] = {&bar.refPrice, &bar.decision, &bar.navigation};
    for (int i = 0; i < 3; ++i) {
        const auto v = readDecimal(texts[i]);
        if (!v)
            return BarParse::malformed;
        *lines[i] = *v;
    }
    // Derived, not sent: a close of 12.5 and a decision of 12.0 give 0.5.
    bar.closeMinusDecision = bar.close - bar.decision;
    setDayState(bar, texts[3]);
    writeDayLabel(bar.dateText, bar.time, labels);
    return BarParse::ok;
}

} // namespace

BarFormResult applyDayBinaryForm(DaySeries& series, QByteArrayView payload, const SeriesContext& context)
{
    BarFormResult result;
    ByteReader reader(payload);
    QByteArrayView code, decimalsText;
    if (!reader.readToken(';', code) || !reader.readToken(';', decimalsText)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    // Decimals are checked before the instrument, so an unreadable count is Malformed even for a
    // payload meant for another instrument.
    const auto decimals = readInteger(decimalsText);
    if (!decimals) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    // A payload for another instrument, or with no instrument on show, returns the result as
    // built, with no bars applied and the series untouched.
    if (!context.shown || code.isEmpty() || code != context.shown->codeBytes())
        return result;
    // The code must also be in the stock table; with no table the code counts as unknown.
    const STOCK_NAME* stock = (context.table ? context.table->FindStockByExactCode(code) : nullptr);
    if (!stock)
        return result;
    uint16_t n = 0;
    if (!reader.readU16(n)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }

    // A new header: the view starts at the first bar.
    SeriesHeader newHeader = headerForShown(SeriesHeader{}, *stock, *decimals);
    // The flags come from the table's record for the region and choose the label style, including
    // the settlement suffix.
    newHeader.flags = deriveCodeFlags(newHeader.stock, context.region);
    const DayLabelStyle labels = slashLabelStyle(context.region, newHeader.flags);

    std::vector<K_DAY_BAR> parsed;
    // n is the peer's word; the bytes at hand bound what can really follow.
    constexpr qsizetype smallestBar = 4 + 4 * 8 + 4 + 4;
    // smallestBar is 44 bytes: the 40 fixed bytes plus four ';'. With n = 1000 and 440 bytes left,
    // room for only 10 bars is reserved.
    parsed.reserve(static_cast<std::size_t>(std::min<qsizetype>(n, reader.remaining() / smallestBar)));
    bool complete = true;
    while (parsed.size() < n) {
        K_DAY_BAR bar;
        const BarParse outcome = parseBar(reader, bar, labels);
        if (outcome == BarParse::malformed) {
            result.status = BarFormStatus::Malformed;
            return result;
        }
        if (outcome == BarParse::ended) {
            complete = false;
            break;
        }
        parsed.push_back(bar);
    }

    // The header changes only here, after every bar has parsed, so a Malformed return leaves the
    // old header in place.
    series.header = newHeader;
    // A payload cut short keeps the bars that arrived and no more: slots for
    // bars that never came would be drawn as days at a price of zero.
    series.ResetBars(complete ? n : static_cast<int>(parsed.size()));
    for (int i = 0; i < static_cast<int>(parsed.size()); ++i)
        series.PutBar(i, parsed[static_cast<std::size_t>(i)], PutMode::overwrite);
    result.barsApplied = static_cast<int>(parsed.size());
    // A full load starts the profit figures again from zero.
    series.profitAmount = 0;
    series.profitRate = 0;
    result.resetZoom = true;
    result.status = complete ? BarFormStatus::Applied : BarFormStatus::Partial;
    return result;
}

} // namespace qdx
