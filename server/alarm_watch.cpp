/*
 * Checks stored alarms against the simulated market's day bars and turns the ones that go off into
 * reply texts. setAlarms replaces every slot and clears its held flags and last signal. check then
 * reads each armed slot's bars and compares them with the limits and the day code. The held flags
 * and the last reported day and code stay in each slot between calls, which is what keeps a limit
 * or signal from repeating.
 */
#include "alarm_watch.h"

#include "core/usersetup/alarm_list.h"
#include "core/text/code_page.h"
#include "indicator_model.h"

namespace qdx {

namespace {

// Uses the traditional wording for Big5 and the simplified one for any other page, encoded in that
// page.
QByteArray word(CodePage page, const char* traditional, const char* simplified)
{
    return encodeCodePage(QString::fromUtf8(page == CodePage::Big5 ? traditional : simplified), page);
}

// The alarm kind a day code stands for.
int32_t kindOfCode(char code)
{
    switch (code) {
    case 'A': case 'B': return AlarmBuy;
    case 'S': case 'P': return AlarmSell;
    case 'F': return AlarmBottom;
    case 'H': return AlarmTop;
    case 'D': return AlarmOversold;
    case 'U': return AlarmOverbought;
    default: return 0;
    }
}

} // namespace

void AlarmWatch::setAlarms(const std::array<AlarmRecord, kAlarmSlots>& alarms)
{
    for (size_t i = 0; i < alarms.size(); ++i)
        watched_[i] = Watched{alarms[i]};
}

bool AlarmWatch::empty() const
{
    for (const Watched& w : watched_)
        if (!w.alarm.isFree())
            return false;
    return true;
}

QList<QByteArray> AlarmWatch::check(MarketSimulator& market, const InstrumentUniverse& universe, SimSeconds now)
{
    QList<QByteArray> texts;
    const CodePage page = universe.codePage();
    for (Watched& w : watched_) {
        if (w.alarm.isFree() || w.alarm.kinds == 0)
            continue;
        const Instrument* instrument = universe.find(w.alarm.code);
        if (!instrument)
            continue;
        const MarketDaySeries series = market.daySeries(*instrument, now);
        if (series.bars.size() < 2)
            continue;
        // The bar before the last is the one compared, which is why a series with fewer than two
        // bars is skipped.
        const DayBar& today = series.bars[series.bars.size() - 2];
        const QByteArray head = instrument->name + ' ' + instrument->rawCode + ' ';
        const QByteArray price = formatUnits(unitsOf(today.close, series.decimals), series.decimals);
        const double upper = alarmPriceValue(w.alarm.upper);
        const double lower = alarmPriceValue(w.alarm.lower);

        const bool above = (w.alarm.kinds & AlarmAtOrAbove) && !w.alarm.upper.isEmpty() && today.close >= upper;
        if (above && !w.aboveHeld)
            texts << head + word(page, "現價 ", "现价 ") + price + word(page, " 高於或等於 ", " 高于或等于 ")
                         + w.alarm.upper;
        // Storing the result every time re-arms the limit once the price leaves it, so a later
        // reach reports again.
        w.aboveHeld = above;

        const bool below = (w.alarm.kinds & AlarmAtOrBelow) && !w.alarm.lower.isEmpty() && today.close <= lower;
        if (below && !w.belowHeld)
            texts << head + word(page, "現價 ", "现价 ") + price + word(page, " 低於或等於 ", " 低于或等于 ")
                         + w.alarm.lower;
        w.belowHeld = below;

        const char code = today.state[0];
        const int32_t kind = kindOfCode(code);
        // Only a new day or a changed code reports again; repeating the same day and code stays
        // silent.
        if (kind != 0 && (w.alarm.kinds & kind) && (w.signalDay != today.time || w.signalCode != code)) {
            w.signalDay = today.time;
            w.signalCode = code;
            texts << head + encodeCodePage(alarmKindCaptionIn(kind, page == CodePage::Big5), page) + ' ' + price;
        }
    }
    return texts;
}

} // namespace qdx
