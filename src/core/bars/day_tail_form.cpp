/*
 * Applies the live tail of a day series. applyDayTail checks the code before ';', then reads two
 * binary bars with readTailBar into copies of the series' last two bars, and writes them back only
 * when both were read whole. When the new time falls on a later UTC day than the latest bar, the
 * series first shifts down by one day, so its length stays the same.
 */
#include "core/bars/day_tail_form.h"

#include "core/bars/day_form_fields.h"
#include "core/bars/day_labels.h"
#include "core/codec/byte_reader.h"

#include <cstring>

namespace qdx {

namespace {

bool readTailBar(ByteReader& reader, K_DAY_BAR& bar, bool withVolume)
{
    // The four leading bytes are the time; they are skipped here because the caller reads them
    // with its peek.
    if (!reader.skip(4))
        return false;
    for (int32_t* energy : {&bar.retail, &bar.midHolder, &bar.largeHolder, &bar.mainForce})
        if (!reader.readI32(*energy))
            return false;
    for (double* value : {&bar.open, &bar.high, &bar.low, &bar.close, &bar.refPrice, &bar.decision,
                          &bar.navigation, &bar.invEnergy, &bar.invAverage, &bar.invTrend})
        if (!reader.readF64(*value))
            return false;
    QByteArrayView state;
    if (!reader.readBytes(K_DAY_BAR::kStateSize, state))
        return false;
    // The state text ends at the first NUL, or fills all of its bytes.
    const void* nul = std::memchr(state.data(), 0, static_cast<size_t>(state.size()));
    setDayState(bar, nul ? state.first(static_cast<const char*>(nul) - state.data()) : state);
    if (withVolume && !reader.readI32(bar.volume))
        return false;
    bar.closeMinusDecision = bar.close - bar.decision;
    return true;
}

} // namespace

BarFormResult applyDayTail(DaySeries& series, QByteArrayView payload, const SeriesContext& context)
{
    BarFormResult result;
    // A tail needs a latest day and a placeholder; with fewer bars nothing changes.
    if (series.count() < 2)
        return result;
    ByteReader reader(payload);
    QByteArrayView code;
    if (!reader.readToken(';', code)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    if (code.isEmpty() || code != series.header.stock.codeBytes())
        return result;

    // The peer adds the volume to both bars or to neither.
    const bool withVolume = reader.remaining() / 2 > kDayTailBar;
    ByteReader peek(reader.rest());
    int32_t time = 0;
    const int latest = series.count() - 2;
    // The bars are read into copies, so a short second bar leaves both stored bars unchanged.
    K_DAY_BAR day = series[latest];
    K_DAY_BAR placeholder = series[latest + 1];
    if (!peek.readI32(time) || !readTailBar(reader, day, withVolume)
        || !readTailBar(reader, placeholder, withVolume)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }

    // A new trading day keeps the length of the series: the oldest day goes.
    if (utcDayOf(time) > utcDayOf(series[latest].time))
        series.shiftForNewDay();
    // The time goes with the label, so later forms see the same day here.
    day.time = time;
    writeDayLabel(day.dateText, time, slashLabelStyle(context.region, series.header.flags));
    // After a shift, latest still names the slot before the placeholder, and that slot receives
    // the new day.
    series[latest] = day;
    series[latest + 1] = placeholder;
    result.barsApplied = 2;
    result.redraw = true;
    result.status = BarFormStatus::Applied;
    return result;
}

} // namespace qdx
