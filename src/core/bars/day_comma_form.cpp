/*
 * Puts older day bars, sent in the comma form, in front of the series of the instrument on show.
 * applyDayCommaForm checks the first byte, splits the "kind,rawCode,n" header, matches the raw
 * code and makes sure the first bar is older than bar 0. It then reads up to n bars, capped at the
 * series limit. parseFields turns each bar's 17 fields into prices, volume, lines, state, energies
 * and inventory values. Parsed bars collect locally and reach the series only through Prepend and
 * afterOlderBars, so a malformed number leaves the series untouched.
 */
#include "core/bars/day_comma_form.h"

#include "core/bars/day_form_fields.h"
#include "core/bars/day_labels.h"
#include "core/bars/day_tagged_form.h"
#include "core/codec/byte_reader.h"

#include <algorithm>
#include <vector>

namespace qdx {

namespace {

// tooFewFields drops just that bar and reading goes on; malformed rejects the whole payload.
enum class BarParse { stored, tooFewFields, malformed };

BarParse parseFields(K_DAY_BAR& bar, QByteArrayView text)
{
    // Only the first 17 fields are taken, so any extra fields after them are ignored.
    QByteArrayView field[kDayCommaFields];
    FieldSplitter fields(text, ',');
    for (auto& f : field)
        if (!fields.next(f))
            return BarParse::tooFewFields;

    // Field order: 0–3 prices, 4 volume, 5–7 reference price, decision and navigation, 8 state,
    // 9–12 energies, 13–16 inventory values.
    double* decimals[] = {&bar.open, &bar.high, &bar.low, &bar.close};
    for (int i = 0; i < 4; ++i) {
        const auto v = readDecimal(field[i]);
        if (!v)
            return BarParse::malformed;
        *decimals[i] = *v;
    }
    const auto volume = readInt32(field[4]);
    if (!volume)
        return BarParse::malformed;
    bar.volume = *volume;
    double* lines[] = {&bar.refPrice, &bar.decision, &bar.navigation};
    for (int i = 0; i < 3; ++i) {
        const auto v = readDecimal(field[5 + i]);
        if (!v)
            return BarParse::malformed;
        *lines[i] = *v;
    }
    // Derived, as in the binary form: a close of 12.5 and a decision of 12.0 give 0.5.
    bar.closeMinusDecision = bar.close - bar.decision;
    setDayState(bar, field[8]);
    int32_t* energies[] = {&bar.retail, &bar.midHolder, &bar.largeHolder, &bar.mainForce};
    for (int i = 0; i < 4; ++i) {
        const auto v = readInt32(field[9 + i]);
        if (!v)
            return BarParse::malformed;
        *energies[i] = *v;
    }
    double* inventory[] = {&bar.invEnergy, &bar.invAverage, &bar.invTrend, &bar.mainRatio};
    for (int i = 0; i < 4; ++i) {
        const auto v = readDecimal(field[13 + i]);
        if (!v)
            return BarParse::malformed;
        *inventory[i] = *v;
    }
    return BarParse::stored;
}

} // namespace

BarFormResult applyDayCommaForm(DaySeries& series, QByteArrayView payload, const SeriesContext& context)
{
    BarFormResult result;
    ByteReader reader(payload);
    uint8_t firstByte = 0;
    // A first byte other than kDayCommaOlder means the payload is not this form; it is ignored
    // rather than called Malformed.
    if (!reader.readU8(firstByte) || firstByte != kDayCommaOlder)
        return result;

    QByteArrayView header, kind, rawCode, nText;
    if (!reader.readToken(';', header)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    FieldSplitter fields(header, ',');
    // The kind is present but not compared: this form names the instrument by raw code.
    if (!fields.next(kind) || !fields.next(rawCode) || !fields.next(nText)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    const auto n = readInteger(nText);
    // A negative count is Malformed. A large count is not, because it is capped at kMaxBars below.
    if (!n || *n < 0) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    if (!context.shown || rawCode.isEmpty() || rawCode != context.shown->rawCodeBytes())
        return result;
    {
        // The peek works on its own reader, so the main reader keeps its place. If the first bar
        // is not older than bar 0, the payload is ignored: with bar 0 at time T, a first time of T
        // returns at once.
        ByteReader peek(reader.rest());
        int32_t firstTime = 0;
        if (!peek.readI32(firstTime) || !(firstTime < series[0].time))
            return result;
    }

    const DayLabelStyle labels = separatorLabelStyle(context);
    std::vector<K_DAY_BAR> parsed;
    // The reservation is bounded by both the capped count and the ';' actually present.
    parsed.reserve(textBarCapacity(reader.rest(), std::min<int64_t>(*n, DaySeries::kMaxBars)));
    bool complete = true;
    for (int64_t i = 0; i < std::min<int64_t>(*n, DaySeries::kMaxBars); ++i) {
        int32_t time = 0;
        QByteArrayView text;
        // A bar cut short ends the loop; the bars already parsed are still prepended, with status
        // Partial.
        if (!reader.readI32(time) || !reader.readToken(';', text)) {
            complete = false;
            break;
        }
        K_DAY_BAR bar;
        bar.time = time;
        // The label comes from the time alone, in the separator style taken from the context.
        writeDayLabel(bar.dateText, time, labels);
        switch (parseFields(bar, text)) {
        case BarParse::stored:
            parsed.push_back(bar);
            break;
        case BarParse::tooFewFields:
            break;
        case BarParse::malformed:
            result.status = BarFormStatus::Malformed;
            return result;
        }
    }

    // Captured before Prepend changes the series. barsApplied is whatever Prepend reports, which
    // may differ from the number parsed.
    const int firstVisibleBefore = series.header.firstVisible;
    result.barsApplied = series.Prepend(parsed);
    afterOlderBars(series, result.barsApplied, firstVisibleBefore, result);
    result.status = complete ? BarFormStatus::Applied : BarFormStatus::Partial;
    return result;
}

} // namespace qdx
