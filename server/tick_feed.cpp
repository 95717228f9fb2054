/*
 * Serves tick charts. For each subscription, the instrument's simulated day of minutes is rebuilt
 * into one slot per trading minute and prefixed with a quote of day totals; full charts also get a
 * synthetic five-level book. Either the whole day or single slots are sent. The tick request
 * (logged as 38) and the small tick request (40) create subscriptions keyed by tag and half, and
 * ClearContent drops a tag. poll is meant to be called repeatedly: it compares each subscription's
 * market instant and slot count with what was last sent, then pushes whole-day or per-slot
 * replies.
 */
#include "tick_feed.h"

#include "core/link/protocol_numbers.h"
#include "core/ticks/tick_slot.h"
#include "request_fields.h"
#include "request_log.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// Tags parse only within 0..255.
constexpr int kMaxTag = 255;
// subscribe evicts the oldest entries, by order, to keep at most this many subscriptions.
constexpr size_t kMaxSubscriptions = 16;
// A chart more slots behind than this gets the whole day again.
constexpr int kMaxMergesPerPoll = 20;

// Converts integer units to decimal text: 12,340 units at scale 100 with 2 decimals give "123.40".
QByteArray price(qint64 units, const InstrumentProfile& profile)
{
    return QByteArray::number(double(units) / double(profile.scale), 'f', profile.decimals);
}

// Kinds 1 and 2 of market 0 and kind 3 send their amount in ten thousands,
// the rest in hundreds.
double amountUnit(const Instrument& instrument)
{
    return ((instrument.kind == kKindShanghai || instrument.kind == kKindShenzhen) && instrument.market == 0)
                   || instrument.kind == kKindIndexProduct
               ? 10000.0
               : 100.0;
}

// A deterministic queue size for a level, changing with the minute.
qint64 queueVolume(quint64 key, int minute, int level)
{
    // The seed mixes in the minute and the level, so sizes repeat for the same key, minute and
    // level but change from minute to minute; h % 990 keeps the result in 10..999.
    const quint64 h = stableHash(reinterpret_cast<const char*>(&key), sizeof key, 0xcbf29ce484222325ull + quint64(minute) * 131 + quint64(level));
    return 10 + qint64(h % 990);
}

struct DayTotals {
    qint64 open = 0, high = 0, low = 0, close = 0;
    qint64 volume = 0;
    double turnover = 0;
};

} // namespace

// Numbers trading minutes across all sessions, given seconds since midnight. With sessions
// 9:30–11:30 and 13:00–15:00, 13:01:30 lies 90 s into the second session, giving slot 120 + 1 =
// 121. Seconds outside every session give -1.
int tickSlotOfSecond(const TradingCalendar& calendar, int second)
{
    int before = 0;
    for (const TradingSession& session : calendar.sessions()) {
        if (second >= session.open && second < session.close)
            return before + (second - session.open) / 60;
        before += (session.close - session.open) / 60;
    }
    return -1;
}

QByteArray tickReplyPayload(MarketSimulator& market, const Instrument& instrument, SimSeconds now, int mergeSlot,
                            bool small, int tag, int half)
{
    const InstrumentProfile profile = market.profile(instrument);
    const TradingCalendar calendar(profile.hours);
    const IntradayMinutes day = market.intradayMinutes(instrument, now);
    const qint64 midnight = day.day * kSecondsPerDay;

    // One slot per trading minute of the calendar; slots that no minute reaches stay
    // default-constructed.
    std::vector<TICK_SLOT> slots(size_t(calendar.minutesPerDay()));
    DayTotals totals;
    int lastSlot = -1;
    qint64 lastVolume = 0;
    for (const RawMinute& minute : day.minutes) {
        const int slot = tickSlotOfSecond(calendar, int(minute.start - midnight));
        if (slot < 0 || slot >= int(slots.size()))
            continue;
        // The first in-session minute seeds open, high and low, detected by nothing having been
        // accumulated yet.
        if (totals.volume == 0 && totals.open == 0) {
            totals.open = minute.open;
            totals.high = minute.high;
            totals.low = minute.low;
        }
        totals.high = std::max(totals.high, minute.high);
        totals.low = std::min(totals.low, minute.low);
        totals.close = minute.close;
        totals.volume += minute.volume;
        totals.turnover += minute.turnover;
        TICK_SLOT& t = slots[size_t(slot)];
        t.time = uint32_t(minute.start);
        t.price = double(minute.close) / double(profile.scale);
        // price2 is the running volume-weighted average up to this minute, falling back to the
        // close while no volume has traded.
        t.price2 = totals.volume > 0 ? totals.turnover / double(totals.volume) / double(profile.scale) : t.price;
        t.volume = int32_t(std::min<qint64>(minute.volume, INT32_MAX));
        lastSlot = slot;
        lastVolume = minute.volume;
    }

    const qint64 close = day.previousClose;
    // Before any trading, the last price is the previous close, so the book below centres on it.
    const qint64 last = totals.close > 0 ? totals.close : close;
    const qint64 tick = tickUnitsAt(profile, last);
    const double money = totals.turnover / double(profile.scale);
    QList<QByteArray> values;
    values << QByteArray::number(profile.decimals) << price(close, profile) << price(totals.open, profile)
           << price(totals.high, profile) << price(totals.low, profile) << price(totals.close, profile)
           << QByteArray::number(totals.volume) << QByteArray::number(lastVolume);
    // Limits are set only when the profile gives a fractional limit: a previous close of 10.00
    // with limit 0.1 gives 11.00 up and 9.00 down, each passed through roundToTick. Otherwise both
    // are 0.
    const qint64 limitUp = profile.priceLimit > 0 ? roundToTick(profile, double(close) / profile.scale * (1 + profile.priceLimit)) : 0;
    const qint64 limitDown = profile.priceLimit > 0 ? roundToTick(profile, double(close) / profile.scale * (1 - profile.priceLimit)) : 0;
    const bool futures = instrument.kind == kKindFutures || instrument.kind == kKindIndexProduct
                         || instrument.kind == kKindTaiwanIndex || instrument.kind == kKindIndexAbroad;
    // Open interest is given only for futures-like kinds: a base taken from the profile key, plus
    // a seventh of the day's volume.
    const qint64 openInterest = futures ? 20000 + qint64(profile.key % 50000) + totals.volume / 7 : 0;
    // The small chart carries raw turnover. The full chart carries turnover in the instrument's
    // amount unit, followed by the book, limits, open interest and average price.
    if (small) {
        values << QByteArray::number(qint64(money)) << price(limitUp, profile) << price(limitDown, profile)
               << QByteArray::number(openInterest);
    } else {
        values << QByteArray::number(qint64(money / amountUnit(instrument)));
        // The book's sizes follow the latest slot, or slot 0 before any trading.
        const int minuteNo = std::max(lastSlot, 0);
        qint64 bidTotal = 0, askTotal = 0;
        for (int level = 1; level <= 5; ++level) {
            const qint64 v = queueVolume(profile.key, minuteNo, level);
            // Queue totals count each level three times; they are sent only for spot instruments
            // and as zero otherwise.
            bidTotal += v * 3;
            // Bids step down one tick per level from the last price, never below zero, and asks
            // step up from one tick above it. For last 10.00 and tick 0.01, the bids run 10.00 to
            // 9.96 and the asks 10.01 to 10.05.
            values << price(std::max<qint64>(last - (level - 1) * tick, 0), profile) << QByteArray::number(v);
        }
        for (int level = 1; level <= 5; ++level) {
            const qint64 v = queueVolume(profile.key, minuteNo, level + 5);
            askTotal += v * 3;
            values << price(last + level * tick, profile) << QByteArray::number(v);
        }
        const double average = totals.volume > 0 ? totals.turnover / double(totals.volume) / profile.scale : 0;
        const bool spot = instrument.kind == kKindSpot;
        values << price(limitUp, profile) << price(limitDown, profile) << QByteArray::number(openInterest)
               << QByteArray::number(average, 'f', profile.decimals)
               << QByteArray::number(spot ? bidTotal : 0) << QByteArray::number(spot ? askTotal : 0);
    }

    QByteArray out;
    // Small-chart replies start with the subscription's tag and half.
    if (small)
        out += QByteArray::number(tag) + ';' + QByteArray::number(half) + ';';
    out += instrument.code + ';' + values.join(',') + ';';
    auto append = [&out](const TICK_SLOT& slot) {
        const auto bytes = wireTickBytes(slot);
        out.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    };
    // A valid mergeSlot sends one slot as "1;" plus its 1-based number. Otherwise, the reply gives
    // the slot count and then every slot up to the last filled one; a last slot of 41 gives
    // "N;42;" followed by 42 slots.
    if (mergeSlot >= 0 && mergeSlot < int(slots.size())) {
        out += "1;" + QByteArray::number(mergeSlot + 1) + ';';
        append(slots[size_t(mergeSlot)]);
    } else {
        const int x = lastSlot + 1;
        out += QByteArray::number(qsizetype(slots.size())) + ';' + QByteArray::number(x) + ';';
        for (int i = 0; i < x; ++i)
            append(slots[size_t(i)]);
    }
    return out;
}

TickFeed::TickFeed(MarketSimulator& market, const InstrumentUniverse& universe) : market_(market), universe_(universe) {}

const Instrument* TickFeed::resolve(QByteArrayView text) const
{
    if (text.isEmpty())
        return nullptr;
    const qsizetype comma = text.indexOf(',');
    if (comma >= 0) {
        const std::optional<int> kind = requestInteger(text.first(comma), 0, 0xFFFF);
        const QByteArrayView raw = text.sliced(comma + 1);
        for (const Instrument& instrument : universe_.instruments())
            if (kind && instrument.kind == *kind && instrument.rawCode == raw)
                return &instrument;
        return nullptr;
    }
    if (const Instrument* byKey = universe_.find(text))
        return byKey;
    for (const Instrument& instrument : universe_.instruments())
        if (instrument.rawCode == text)
            return &instrument;
    return nullptr;
}

// China: the Shenzhen index beside a Shanghai one and the Shanghai index
// beside anything else; Taiwan: the first index that is not the instrument.
const Instrument* TickFeed::companionIndex(const Instrument& first) const
{
    std::vector<const Instrument*> candidates;
    if (universe_.taiwan()) {
        candidates = universe_.select(kKindTaiwanIndex);
    } else {
        const bool shanghai = first.kind == kKindShanghai && first.market == kBoardIndex;
        candidates = universe_.select(shanghai ? kKindShenzhen : kKindShanghai, kBoardIndex);
    }
    for (const Instrument* candidate : candidates)
        if (candidate != &first)
            return candidate;
    // With no other candidate, the instrument is its own companion.
    return &first;
}

FeedReply TickFeed::reply(Subscription& subscription, SimSeconds now, int mergeSlot)
{
    // half -1 marks a full tick chart; 0 and 1 are the two halves of a small chart.
    const bool small = subscription.half >= 0;
    const QByteArray payload = tickReplyPayload(market_, *subscription.instrument, now, mergeSlot, small,
                                                subscription.tag, std::max(subscription.half, 0));
    return FeedReply{toByte(small ? ReplyType::SmallTickChart : ReplyType::Ticks), payload};
}

void TickFeed::subscribe(Subscription subscription, SimSeconds now)
{
    // A new subscription replaces any with the same tag and half; the oldest by order is then
    // evicted until there is room.
    std::erase_if(subscriptions_, [&](const Subscription& s) {
        return s.tag == subscription.tag && s.half == subscription.half;
    });
    while (subscriptions_.size() >= kMaxSubscriptions)
        subscriptions_.erase(std::min_element(subscriptions_.begin(), subscriptions_.end(),
                                              [](const Subscription& a, const Subscription& b) { return a.order < b.order; }));
    // order increases with each subscription and gives its age for eviction. instant, day and
    // slots record what the first reply covers, for poll to compare against.
    subscription.order = ++orders_;
    subscription.instant = market_.marketInstant(*subscription.instrument, now);
    const IntradayMinutes day = market_.intradayMinutes(*subscription.instrument, now);
    subscription.day = day.day;
    const TradingCalendar calendar(market_.profile(*subscription.instrument).hours);
    // slots is one past the slot of the latest minute, or 0 for an empty day.
    subscription.slots = day.minutes.empty()
                             ? 0
                             : tickSlotOfSecond(calendar, int(day.minutes.back().start - day.day * kSecondsPerDay)) + 1;
    subscriptions_.push_back(subscription);
}

FeedAnswer TickFeed::tickRequest(QByteArrayView text, SimSeconds now)
{
    const std::vector<QByteArrayView> parts = requestFields(text);
    // The tag is the second field and must be in 0..255; the instrument is the first field.
    const std::optional<int> tag = parts.size() >= 2 ? requestInteger(parts[1], 0, kMaxTag) : std::nullopt;
    const Instrument* instrument = tag ? resolve(parts[0]) : nullptr;
    if (!instrument)
        return FeedAnswer{{}, "UNKNOWN", "38 " + escapeLogText(text)};
    subscribe(Subscription{*tag, -1, instrument}, now);
    FeedAnswer answer;
    // The reply is built from subscriptions_.back(), so subscribe must have pushed the entry
    // first.
    answer.replies.push_back(reply(subscriptions_.back(), now, -1));
    answer.logWord = "TICKS";
    answer.logText = QByteArray::number(*tag) + ' ' + escapeLogText(instrument->code) + " slots="
                     + QByteArray::number(subscriptions_.back().slots);
    return answer;
}

FeedAnswer TickFeed::smallTickRequest(QByteArrayView text, SimSeconds now)
{
    const std::vector<QByteArrayView> parts = requestFields(text);
    // Here the tag comes first and the instrument second, the reverse of the tick request.
    const std::optional<int> tag = !parts.empty() ? requestInteger(parts[0], 0, kMaxTag) : std::nullopt;
    const Instrument* instrument = tag && parts.size() >= 2 ? resolve(parts[1]) : nullptr;
    if (!instrument)
        return FeedAnswer{{}, "UNKNOWN", "40 " + escapeLogText(text)};
    FeedAnswer answer;
    // The instrument asked for in the lower half, whose cache file names the
    // upper half's; the companion index above it.
    const Instrument* halves[2] = {companionIndex(*instrument), instrument};
    for (int half = 0; half < 2; ++half) {
        subscribe(Subscription{*tag, half, halves[half]}, now);
        answer.replies.push_back(reply(subscriptions_.back(), now, -1));
    }
    answer.logWord = "SMALLTICKS";
    answer.logText = QByteArray::number(*tag) + ' ' + escapeLogText(halves[1]->code) + ' '
                     + escapeLogText(halves[0]->code);
    return answer;
}

void TickFeed::clearContent(QByteArrayView text)
{
    const std::vector<QByteArrayView> parts = requestFields(text);
    // Only "ClearContent;tag" is acted on; it drops every subscription with that tag, both halves
    // included.
    if (parts.size() < 2 || parts[0] != "ClearContent")
        return;
    if (const std::optional<int> tag = requestInteger(parts[1], 0, kMaxTag))
        std::erase_if(subscriptions_, [&](const Subscription& s) { return s.tag == *tag; });
}

std::vector<FeedReply> TickFeed::poll(SimSeconds now)
{
    std::vector<FeedReply> out;
    for (Subscription& subscription : subscriptions_) {
        const SimSeconds instant = market_.marketInstant(*subscription.instrument, now);
        // Nothing is sent until this instrument's market instant moves.
        if (instant == subscription.instant)
            continue;
        subscription.instant = instant;
        const IntradayMinutes day = market_.intradayMinutes(*subscription.instrument, now);
        const TradingCalendar calendar(market_.profile(*subscription.instrument).hours);
        const int slots = day.minutes.empty()
                              ? 0
                              : tickSlotOfSecond(calendar, int(day.minutes.back().start - day.day * kSecondsPerDay)) + 1;
        // The whole day is sent when the day changed, the slot count went back, more than
        // kMaxMergesPerPoll slots were added, or the day is empty.
        if (day.day != subscription.day || slots < subscription.slots
            || slots - subscription.slots > kMaxMergesPerPoll || slots == 0) {
            // A new day, or too far behind: the whole day again.
            subscription.day = day.day;
            subscription.slots = slots;
            out.push_back(reply(subscription, now, -1));
            continue;
        }
        // The slot that was forming, finished, and every slot since.
        for (int slot = std::max(subscription.slots - 1, 0); slot < slots; ++slot)
            out.push_back(reply(subscription, now, slot));
        subscription.slots = slots;
    }
    return out;
}

} // namespace qdx
