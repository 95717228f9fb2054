/*
 * Turns the terminal's day, history, minute, profit-list and clear requests into reply payloads,
 * and keeps the session's subscriptions: day ones keyed by tag, minute ones by tag and period
 * together. Each request handler parses its fields, resolves the instrument, stores or refreshes a
 * subscription and builds the first load. poll() later compares each subscription's market instant
 * with the stored one and sends only a tail, a new-day sequence or a full reload. Day
 * subscriptions remember the oldest and latest times sent and the bars held, so history pages
 * continue backwards from what the terminal already has. Requests that do not parse get an answer
 * with no replies, only a log line.
 */
#include "market_feed.h"

#include "core/link/protocol_numbers.h"

#include "day_bar_payloads.h"
#include "minute_bar_payloads.h"
#include "minute_profit_payloads.h"
#include "request_fields.h"
#include "request_log.h"

#include <algorithm>

namespace qdx {

namespace {

// Window tags are 0-4; anything in a byte is accepted, more is malformed.
constexpr int kMaxTag = 255;
// Subscriptions kept per session; the least recently asked for goes first.
constexpr size_t kMaxDaySubscriptions = 16;
constexpr size_t kMaxMinuteSubscriptions = 32;

// No replies are sent; the log line carries the command number and the escaped request text, so a
// rejected request is still visible in the log.
FeedAnswer unknown(int command, QByteArrayView text)
{
    return FeedAnswer{{}, "UNKNOWN", QByteArray::number(command) + ' ' + escapeLogText(text)};
}

// Uses the order stamps from the shared ++orders_ counter; these are unique, so the smallest one
// is the subscription that was asked for least recently.
template <typename Subscription>
void evictOldest(std::vector<Subscription>& list, size_t limit)
{
    // The loop runs while size >= limit, which leaves room for exactly one push_back. For example,
    // 16 day subscriptions with limit 16 drop to 15, and the caller's push brings the count back
    // to 16.
    while (list.size() >= limit) {
        list.erase(std::min_element(list.begin(), list.end(),
                                    [](const Subscription& a, const Subscription& b) { return a.order < b.order; }));
    }
}

} // namespace

MarketFeed::MarketFeed(MarketSimulator& market, const InstrumentUniverse& universe, FeedOptions options)
    : market_(market), universe_(universe), options_(options)
{
}

// A table key is tried first, so a prefixed China code always wins over an instrument whose raw
// code happens to match the same bytes.
const Instrument* MarketFeed::resolve(QByteArrayView code) const
{
    if (code.isEmpty())
        return nullptr;
    if (const Instrument* byKey = universe_.find(code))
        return byKey;
    // A raw code typed without its prefix: the first instrument in table order.
    for (const Instrument& instrument : universe_.instruments()) {
        if (instrument.rawCode == code)
            return &instrument;
    }
    return nullptr;
}

// Both the kind and the raw code must match; this is the lookup for requests that send "kind,raw"
// instead of a table key.
const Instrument* MarketFeed::resolve(int kind, QByteArrayView rawCode) const
{
    for (const Instrument& instrument : universe_.instruments()) {
        if (instrument.kind == kind && instrument.rawCode == rawCode)
            return &instrument;
    }
    return nullptr;
}

FeedAnswer MarketFeed::dayRequest(QByteArrayView text, SimSeconds now)
{
    const std::vector<QByteArrayView> parts = requestFields(text);
    // The tag is parsed only when there are at least two fields. A missing or out-of-range tag
    // leaves instrument null, and the request becomes unknown(26).
    const std::optional<int> tag = parts.size() >= 2 ? requestInteger(parts[1], 0, kMaxTag) : std::nullopt;
    const Instrument* instrument = nullptr;
    if (tag) {
        const QByteArrayView first = parts[0];
        const qsizetype comma = first.indexOf(',');
        // Without a comma the first field is a key or a raw code. With one, the text before the
        // comma must be a kind from 0 to 65535 and the rest is the raw code.
        if (comma < 0) {
            instrument = resolve(first);
        } else if (const auto kind = requestInteger(first.first(comma), 0, 0xFFFF)) {
            instrument = resolve(*kind, first.sliced(comma + 1));
        }
    }
    if (instrument == nullptr)
        return unknown(26, text);

    // Asking again with a known tag reuses that subscription and replaces its instrument. Only a
    // new tag can evict another subscription.
    auto it = std::find_if(days_.begin(), days_.end(), [&](const DaySubscription& s) { return s.tag == *tag; });
    if (it == days_.end()) {
        evictOldest(days_, kMaxDaySubscriptions);
        days_.push_back(DaySubscription{});
        it = days_.end() - 1;
    }
    it->tag = *tag;
    it->instrument = instrument;
    // Restamping the order makes this the most recently asked-for subscription, so it is the last
    // one evictOldest would drop.
    it->order = ++orders_;
    FeedAnswer answer;
    answer.replies = dayLoad(*it, now);
    answer.logWord = "DAY";
    // Indexed by the DayLoadForm value, so the order of these names must follow the order of the
    // enum's values.
    static const char* const formNames[] = {"binary", "letter", "tagged"};
    answer.logText = QByteArray::number(*tag) + ' ' + escapeLogText(instrument->code)
                     + " bars=" + QByteArray::number(it->barsHeld)
                     + " form=" + formNames[static_cast<int>(options_.dayLoad)];
    return answer;
}

std::vector<FeedReply> MarketFeed::dayLoad(DaySubscription& subscription, SimSeconds now)
{
    const Instrument& instrument = *subscription.instrument;
    const MarketDaySeries series = market_.daySeries(instrument, now);
    // The window is the placeholder plus up to kDayLoadBars trading days. With 5 trading days and
    // a larger limit, count is 6 and the whole series is sent.
    const size_t count = std::min<size_t>(static_cast<size_t>(series.tradingDays()), kDayLoadBars) + 1;
    const std::span<const DayBar> window(series.bars.data() + series.bars.size() - count, count);
    const ProfitFigures profit = market_.profit(instrument, window);
    subscription.barsHeld = static_cast<int>(count);
    subscription.oldestSent = window.front().time;
    // latestSent is the last real day in the window, or 0 when only the placeholder exists. poll
    // compares it to detect a new trading day.
    subscription.latestSent = count >= 2 ? window[count - 2].time : 0;
    subscription.instant = market_.marketInstant(instrument, now);

    // Binary sends three typed replies. Letter sends a full letter form, the energy list and a
    // tagged profit. Tagged breaks out of the switch to the two tagged replies below.
    switch (options_.dayLoad) {
    case DayLoadForm::Binary:
        return {{toByte(ReplyType::DayBars), binaryDayForm(instrument, window)},
                {toByte(ReplyType::DayEnergy), dayEnergyList(instrument, window)},
                {toByte(ReplyType::DayProfit), profitMessage(instrument, profit)}};
    case DayLoadForm::Letter:
        return {{toByte(ReplyType::DayUpdates), dayUpdatePayload(kDayFullLetter, letterDayForm(instrument, window,
                                                                                 static_cast<int>(count), 0))},
                {toByte(ReplyType::DayEnergy), dayEnergyList(instrument, window)},
                {toByte(ReplyType::DayUpdates), dayUpdatePayload(kDayProfitTagged, taggedProfitForm(instrument, profit))}};
    case DayLoadForm::Tagged:
        break;
    }
    return {{toByte(ReplyType::DayUpdates), dayUpdatePayload(kDayFullTagged, taggedDayForm(instrument, window))},
            {toByte(ReplyType::DayUpdates), dayUpdatePayload(kDayProfitTagged, taggedProfitForm(instrument, profit))}};
}

FeedAnswer MarketFeed::historyRequest(QByteArrayView text, SimSeconds now)
{
    const std::vector<QByteArrayView> parts = requestFields(text);
    // The first field must be exactly "1", and the tag must name an existing day subscription;
    // history only continues a loaded series.
    const std::optional<int> tag = parts.size() >= 2 && parts[0] == "1" ? requestInteger(parts[1], 0, kMaxTag)
                                                                        : std::nullopt;
    if (!tag)
        return unknown(129, text);
    const auto it = std::find_if(days_.begin(), days_.end(), [&](const DaySubscription& s) { return s.tag == *tag; });
    if (it == days_.end())
        return FeedAnswer{{}, "HISTORY", QByteArray::number(*tag) + " none (no day series)"};

    const Instrument& instrument = *it->instrument;
    const MarketDaySeries series = market_.daySeries(instrument, now);
    // Searches the bars without the placeholder for the first one at or after oldestSent.
    // Everything before it has not been sent yet.
    const auto end = std::lower_bound(series.bars.begin(), series.bars.end() - 1, it->oldestSent,
                                      [](const DayBar& bar, qint32 time) { return bar.time < time; });
    // Steps back at most kDayHistoryPageBars. For example, if oldestSent is at index 40 and the
    // page size exceeds 40, the page is bars 0 to 39, and the next request finds begin == end.
    const auto begin = end - std::min<std::ptrdiff_t>(end - series.bars.begin(), kDayHistoryPageBars);
    const QByteArray prefix = QByteArray::number(*tag) + ' ' + escapeLogText(instrument.code);
    if (begin == end)
        return FeedAnswer{{}, "HISTORY", prefix + " none (history starts here)"};

    const std::span<const DayBar> page(&*begin, static_cast<size_t>(end - begin));
    // Moving oldestSent to the page's first bar makes the next history request continue from
    // there. barsHeld grows by the page size.
    it->oldestSent = page.front().time;
    it->barsHeld += static_cast<int>(page.size());
    const QByteArray payload = options_.dayHistory == DayHistoryForm::Comma
                                   ? dayUpdatePayload(kDayOlderComma, commaDayForm(instrument, page))
                                   : dayUpdatePayload(kDayOlderTagged, taggedDayForm(instrument, page));
    return FeedAnswer{{{toByte(ReplyType::DayUpdates), payload}}, "HISTORY",
                      prefix + " bars=" + QByteArray::number(static_cast<qsizetype>(page.size()))};
}

FeedAnswer MarketFeed::minuteRequest(QByteArrayView text, SimSeconds now)
{
    const std::vector<QByteArrayView> parts = requestFields(text);
    // All three fields (code, tag, period) are required; the period is accepted only from 1 to 60.
    const Instrument* instrument = parts.size() >= 3 ? resolve(parts[0]) : nullptr;
    const std::optional<int> tag = parts.size() >= 3 ? requestInteger(parts[1], 0, kMaxTag) : std::nullopt;
    const std::optional<int> period = parts.size() >= 3 ? requestInteger(parts[2], 1, 60) : std::nullopt;
    if (instrument == nullptr || !tag || !period)
        return unknown(30, text);

    // The match uses tag and period together, so one tag can hold several periods at once.
    auto it = std::find_if(minutes_.begin(), minutes_.end(), [&](const MinuteSubscription& s) {
        return s.tag == *tag && s.period == *period;
    });
    if (it == minutes_.end()) {
        evictOldest(minutes_, kMaxMinuteSubscriptions);
        minutes_.push_back(MinuteSubscription{});
        it = minutes_.end() - 1;
    }
    it->tag = *tag;
    it->period = *period;
    it->instrument = instrument;
    it->order = ++orders_;
    // The instant is stored before the load, so the next poll at the same market instant sends
    // nothing for this subscription.
    it->instant = market_.marketInstant(*instrument, now);
    const MarketMinuteSeries series = market_.minuteSeries(*instrument, *period, now);
    FeedAnswer answer;
    answer.replies = minuteLoad(*it, series);
    answer.logWord = "MINUTE";
    answer.logText = QByteArray::number(*tag) + ' ' + escapeLogText(instrument->code) + ' '
                     + QByteArray::number(*period) + " bars=" + QByteArray::number(static_cast<qsizetype>(series.bars.size()))
                     + " reply=" + QByteArray::number(answer.replies.front().type);
    return answer;
}

FeedAnswer MarketFeed::profitListRequest(QByteArrayView text, SimSeconds now)
{
    std::vector<QByteArrayView> parts;
    // Splits on commas directly: kind, raw code, tag, minutes. Fields after the fourth are
    // ignored. A trailing comma adds no empty field, but an empty field between two commas is
    // kept.
    for (QByteArrayView rest = text; !rest.isEmpty();) {
        const qsizetype comma = rest.indexOf(',');
        parts.push_back(comma < 0 ? rest : rest.first(comma));
        rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
    }
    if (parts.size() < 4)
        return unknown(42, text);
    const std::optional<int> kind = requestInteger(parts[0], 0, 0xFFFF);
    const std::optional<int> tag = requestInteger(parts[2], 0, kMaxTag);
    // A minutes field that does not parse becomes 0, which the check below rejects.
    const int minutes = requestInteger(parts[3], 1, 60).value_or(0);
    const Instrument* instrument = kind ? resolve(*kind, parts[1]) : nullptr;
    if (instrument == nullptr || !tag || minutes == 0)
        return unknown(42, text);
    // No subscription is stored; the tag only appears in the log line.
    const MarketMinuteSeries series = market_.minuteSeries(*instrument, minutes, now);
    FeedAnswer answer;
    for (QByteArray& payload : minuteProfitPayloads(*instrument, minutes, series.bars))
        answer.replies.push_back({toByte(ReplyType::SubTypedList), std::move(payload)});
    answer.logWord = "PROFIT";
    answer.logText = QByteArray::number(*tag) + ' ' + escapeLogText(instrument->code) + ' '
                     + QByteArray::number(minutes) + " payloads=" + QByteArray::number(qsizetype(answer.replies.size()));
    return answer;
}

std::vector<FeedReply> MarketFeed::minuteLoad(MinuteSubscription& subscription, const MarketMinuteSeries& series) const
{
    const Instrument& instrument = *subscription.instrument;
    const size_t n = series.bars.size();
    // currentSent is the last real bar's end time, 0 when the series has only the forecast bar.
    // poll compares against it to tell an unchanged bar from a closed one.
    subscription.currentSent = n >= 2 ? series.bars[n - 2].time : 0;
    // secondPage picks the second set of reply types for this period.
    const bool second = secondPage(subscription.period);
    return {{second ? toByte(ReplyType::SecondMinuteBars) : toByte(ReplyType::MinuteBars),
             minuteFullForm(instrument, subscription.period, series.bars)},
            {second ? toByte(ReplyType::SecondMinuteSignals) : toByte(ReplyType::MinuteSignals),
             minuteSignalList(instrument, subscription.period, series.bars)}};
}

FeedAnswer MarketFeed::clearContent(QByteArrayView text)
{
    const std::vector<QByteArrayView> parts = requestFields(text);
    // The first field must be the literal "ClearContent". The tag then removes day subscriptions
    // and every minute period under that tag.
    const std::optional<int> tag = parts.size() >= 2 && parts[0] == "ClearContent" ? requestInteger(parts[1], 0, kMaxTag)
                                                                                   : std::nullopt;
    if (!tag)
        return unknown(255, text);
    std::erase_if(days_, [&](const DaySubscription& s) { return s.tag == *tag; });
    std::erase_if(minutes_, [&](const MinuteSubscription& s) { return s.tag == *tag; });
    // CLEAR is logged even when no subscription had the tag.
    return FeedAnswer{{}, "CLEAR", QByteArray::number(*tag)};
}

std::vector<FeedReply> MarketFeed::poll(SimSeconds now)
{
    std::vector<FeedReply> out;
    for (DaySubscription& subscription : days_) {
        const Instrument& instrument = *subscription.instrument;
        const SimSeconds instant = market_.marketInstant(instrument, now);
        // Nothing changes until the instrument's market instant moves, so repeated polls at the
        // same instant send nothing.
        if (instant == subscription.instant)
            continue;
        subscription.instant = instant;
        const MarketDaySeries series = market_.daySeries(instrument, now);
        const size_t n = series.bars.size();
        // Needs two real days plus the placeholder. The instant is already stored, so a short
        // series is retried only after the instant moves again.
        if (n < 3) {
            continue;
        }
        const DayBar& latest = series.bars[n - 2];
        const DayBar& placeholder = series.bars[n - 1];
        const std::array<DayBar, 2> tail{latest, placeholder};
        // Still the same latest day: only the latest day and the placeholder are resent. The
        // letter form places them at barsHeld - 2 of barsHeld.
        if (latest.time == subscription.latestSent) {
            switch (options_.dayLoad) {
            case DayLoadForm::Binary:
                out.push_back({toByte(ReplyType::DayTail), dayTailForm(instrument, latest, placeholder)});
                break;
            case DayLoadForm::Letter:
                out.push_back({toByte(ReplyType::DayUpdates),
                               dayUpdatePayload(kDayUpdateLetter, letterDayForm(instrument, tail, subscription.barsHeld,
                                                                                subscription.barsHeld - 2))});
                break;
            case DayLoadForm::Tagged:
                out.push_back({toByte(ReplyType::DayUpdates), dayUpdatePayload(kDayLatestTagged, taggedDayForm(instrument, tail))});
                break;
            }
            continue;
        }
        // A new trading day: the previous day's final values first (the last
        // update may have come before its close), then the tagged form
        // inserts the new day before the placeholder, or (binary form, some
        // sessions) a day tail names it and the series shifts. The letter form would
        // append it after the placeholder, so that form reloads instead, as
        // it does after any longer gap.
        if (series.bars[n - 3].time == subscription.latestSent && options_.dayLoad != DayLoadForm::Letter) {
            const DayBar& previous = series.bars[n - 3];
            const std::array<DayBar, 2> previousTail{previous, placeholder};
            out.push_back(options_.dayLoad == DayLoadForm::Binary
                              ? FeedReply{toByte(ReplyType::DayTail), dayTailForm(instrument, previous, placeholder)}
                              : FeedReply{toByte(ReplyType::DayUpdates),
                                          dayUpdatePayload(kDayLatestTagged, taggedDayForm(instrument, previousTail))});
            // newDayShifts applies only to the binary form; other forms send the new day as a
            // tagged update.
            const bool shift = options_.newDayShifts && options_.dayLoad == DayLoadForm::Binary;
            if (shift) {
                // The tail names the new day; the terminal drops its oldest
                // day for it, so the next older page starts one day later.
                out.push_back({toByte(ReplyType::DayTail), dayTailForm(instrument, latest, placeholder)});
                // Moves oldestSent to the next day after it, so the next history page starts one
                // day later. The barsHeld decrement here and the increment below leave the count
                // unchanged when shifting.
                const auto oldest = std::upper_bound(series.bars.begin(), series.bars.end() - 1, subscription.oldestSent,
                                                     [](qint32 time, const DayBar& bar) { return time < bar.time; });
                if (oldest != series.bars.end() - 1)
                    subscription.oldestSent = oldest->time;
                --subscription.barsHeld;
            } else {
                out.push_back({toByte(ReplyType::DayUpdates),
                               dayUpdatePayload(kDayLatestTagged, taggedDayForm(instrument, tail))});
            }
            // n already counts the placeholder, so this is the same window size that dayLoad uses
            // for its profit.
            const size_t count = std::min<size_t>(n, kDayLoadBars + 1);
            const ProfitFigures profit = market_.profit(instrument, std::span(series.bars).last(count));
            out.push_back(options_.dayLoad == DayLoadForm::Binary
                              ? FeedReply{toByte(ReplyType::DayProfit), profitMessage(instrument, profit)}
                              : FeedReply{toByte(ReplyType::DayUpdates),
                                          dayUpdatePayload(kDayProfitTagged, taggedProfitForm(instrument, profit))});
            subscription.latestSent = latest.time;
            ++subscription.barsHeld;
            continue;
        }
        // Any larger gap, or the letter form on a new day, reloads the series, which also resets
        // oldestSent, latestSent and barsHeld.
        const std::vector<FeedReply> load = dayLoad(subscription, now);
        out.insert(out.end(), load.begin(), load.end());
    }

    for (MinuteSubscription& subscription : minutes_) {
        const Instrument& instrument = *subscription.instrument;
        const SimSeconds instant = market_.marketInstant(instrument, now);
        if (instant == subscription.instant)
            continue;
        subscription.instant = instant;
        const MarketMinuteSeries series = market_.minuteSeries(instrument, subscription.period, now);
        const size_t n = series.bars.size();
        // As with days, a series with fewer than two real bars waits for the next instant change.
        if (n < 3) {
            continue;
        }
        const uint8_t tailType = secondPage(subscription.period) ? toByte(ReplyType::SecondMinuteTail) : toByte(ReplyType::MinuteTail);
        const std::span<const MinuteBar> bars(series.bars);
        // Same bar still forming: it is resent with the forecast bar.
        if (bars[n - 2].time == subscription.currentSent) {
            out.push_back({tailType, minuteTailForm(instrument, subscription.period, bars.last(2))});
        } else if (bars[n - 3].time == subscription.currentSent) {
            // A bar has closed: its final values, the new bar and the forecast.
            out.push_back({tailType, minuteTailForm(instrument, subscription.period, bars.last(3))});
        } else {
            // A gap of more than one bar reloads the series. minuteLoad sets currentSent itself,
            // hence the continue.
            const std::vector<FeedReply> load = minuteLoad(subscription, series);
            out.insert(out.end(), load.begin(), load.end());
            continue;
        }
        // After a tail, the subscription now points at the newest real bar.
        subscription.currentSent = bars[n - 2].time;
    }
    return out;
}

} // namespace qdx
