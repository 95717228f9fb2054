#include "transaction_feed.h"

#include "core/link/protocol_numbers.h"
#include "instrument_profile.h"
#include "request_fields.h"
#include "request_log.h"
#include "trading_calendar.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

constexpr int kMaxTag = 255;
// A minute trades from its open to its first extreme, across its range to
// the other extreme, and on to its close (the order in which it moved),
// walked in steps of at least one tick and at most this many steps across
// the range, so a run of rising minutes is a run of rising trades, as on a
// real tape.
constexpr qint64 kMaxTradesPerLeg = 5;
// Subscriptions kept per session: one flash chart per window.
constexpr size_t kMaxSubscriptions = 8;

// A small deterministic mix of a minute's time and its position in it.
quint32 mix(qint64 time, int k)
{
    quint32 h = static_cast<quint32>(time) * 2654435761u ^ static_cast<quint32>(k) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return h;
}

} // namespace

TransactionDay transactionDayOf(MarketSimulator& market, const Instrument& instrument, SimSeconds now,
                                std::optional<qint64> knownReference)
{
    TransactionDay day;
    const TradingCalendar calendar(marketHoursFor(instrument, market.taiwan()));
    const auto sessions = calendar.sessions();
    day.sessionEnd = sessions.empty() ? 0 : sessions.back().close;
    const MarketMinuteSeries series = market.minuteSeries(instrument, 1, now, calendar.minutesPerDay() + 2);
    day.decimals = series.decimals;
    const double scale = std::pow(10.0, series.decimals);
    const auto units = [scale](double price) { return static_cast<qint64>(std::llround(price * scale)); };
    // Complete minutes of the latest day: not the forecast bar, not a forming one.
    std::size_t n = series.bars.empty() ? 0 : series.bars.size() - 1;
    if (series.latestForming && n > 0)
        --n;
    if (n == 0)
        return day;
    const qint64 latestDay = (series.bars[n - 1].time - 60) / kSecondsPerDay;
    std::size_t first = n;
    while (first > 0 && (series.bars[first - 1].time - 60) / kSecondsPerDay == latestDay)
        --first;
    if (knownReference) {
        day.reference = *knownReference;
    } else {
        // The close before the latest day: the day bar before the one of that day.
        const MarketDaySeries days = market.daySeries(instrument, now);
        day.reference = units(series.bars[first].open);
        for (std::size_t i = days.bars.size(); i-- > 1;) {
            if (days.bars[i].time != 0 && days.bars[i].time / kSecondsPerDay == latestDay) {
                day.reference = units(days.bars[i - 1].close);
                break;
            }
        }
    }
    const InstrumentProfile profile = market.profile(instrument);
    day.transactions.reserve((n - first) * (3 * kMaxTradesPerLeg + 1));
    std::vector<qint64> prices;
    for (std::size_t b = first; b < n; ++b) {
        const MinuteBar& bar = series.bars[b];
        const bool rising = bar.close >= bar.open;
        const qint64 corners[4] = {units(bar.open), units(rising ? bar.low : bar.high),
                                   units(rising ? bar.high : bar.low), units(bar.close)};
        prices.assign(1, corners[0]);
        // One step for the whole minute, so each leg trades in proportion to
        // its length and a rising minute has more rising trades than falling.
        const qint64 tick = std::max<qint64>(1, tickUnitsAt(profile, corners[0]));
        const qint64 range = std::llabs(corners[2] - corners[1]);
        const qint64 step = std::max(tick, (range + kMaxTradesPerLeg - 1) / kMaxTradesPerLeg);
        for (int leg = 0; leg < 3; ++leg) {
            const qint64 from = corners[leg];
            const qint64 to = corners[leg + 1];
            const qint64 trades = std::max<qint64>(to != from ? 1 : 0, std::llabs(to - from) / step);
            // Evenly spaced on the way, the last one exactly at the corner.
            for (qint64 k = 1; k <= trades; ++k)
                prices.push_back(k == trades ? to : from + (to - from) * k / trades);
        }
        if (prices.size() == 1)
            prices.push_back(corners[3]);   // a flat minute trades its open and its close
        const std::size_t count = prices.size();
        for (std::size_t k = 0; k < count; ++k) {
            const quint32 h = mix(bar.time, int(k));
            SimTransaction t;
            // Spread over the minute, from its 2nd to its 58th second.
            t.time = bar.time - 60 + 2 + qint64(k) * 56 / qint64(count - 1);
            t.price = prices[k];
            // Buyer- or seller-initiated: the trade meets the ask or the bid.
            const bool atAsk = (h & 1) != 0;
            t.bid = atAsk ? t.price - 1 : t.price;
            t.ask = atAsk ? t.price : t.price + 1;
            t.volume = 1 + static_cast<qint64>((h >> 8) % 50);
            day.transactions.push_back(t);
        }
    }
    return day;
}

QByteArray transactionReply(uint8_t subKind, const Instrument& instrument, const TransactionDay& day, int start,
                            int count)
{
    const auto& all = day.transactions;
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    count = std::clamp(count, 0, static_cast<int>(all.size()) - start);
    qint64 base = day.reference;
    if (subKind == 2 && start > 0)
        base = all[std::size_t(start - 1)].price;
    qint64 cumulative = 0;
    for (int i = 0; i < start; ++i)
        cumulative += all[std::size_t(i)].volume;
    const qint64 baseTime = count > 0 ? all[std::size_t(start)].time : 0;
    QByteArray out(1, static_cast<char>(subKind));
    out += QByteArray::number(instrument.kind) + ',' + instrument.rawCode + ',' + QByteArray::number(day.decimals)
           + ',' + QByteArray::number(base) + ',' + QByteArray::number(start) + ',' + QByteArray::number(count) + ','
           + QByteArray::number(baseTime) + ',' + QByteArray::number(cumulative) + ','
           + QByteArray::number(day.sessionEnd) + ';';
    qint64 time = baseTime;
    for (int i = start; i < start + count; ++i) {
        const SimTransaction& t = all[std::size_t(i)];
        out += 'T' + QByteArray::number(t.time - time) + ",P" + QByteArray::number(t.price - base) + ",B"
               + QByteArray::number(t.bid - t.price) + ",A" + QByteArray::number(t.ask - t.price) + ",V"
               + QByteArray::number(t.volume);
        if (i == start && subKind == 1 && day.reference > 0) {
            // The day's limits, ten percent either side of the previous close.
            out += ",U" + QByteArray::number(day.reference + day.reference / 10 - t.price) + ",D"
                   + QByteArray::number(day.reference - day.reference / 10 - t.price);
        }
        out += ';';
        time = t.time;
        base = t.price;
    }
    return out;
}

TransactionFeed::TransactionFeed(MarketSimulator& market, const InstrumentUniverse& universe)
    : market_(market), universe_(universe)
{
}

FeedAnswer TransactionFeed::request(QByteArrayView text, SimSeconds now)
{
    const std::vector<QByteArrayView> parts = requestFields(text);
    const auto bad = [&] {
        return FeedAnswer{{}, "UNKNOWN", "41 " + escapeLogText(text)};
    };
    if (parts.size() < 6)
        return bad();
    const auto tag = requestInteger(parts[0], 0, kMaxTag);
    const auto kind = requestInteger(parts[2], 0, 0xFFFF);
    const auto index = requestInteger(parts[4], -1, 10'000'000);
    const auto count = requestInteger(parts[5], 0, 100'000);
    const Instrument* instrument = nullptr;
    for (const Instrument& candidate : universe_.instruments()) {
        if (kind && candidate.kind == *kind && candidate.rawCode == parts[3]) {
            instrument = &candidate;
            break;
        }
    }
    if (!tag || !kind || !index || !count || !instrument)
        return bad();
    const TransactionDay day = transactionDayOf(market_, *instrument, now);
    const int total = static_cast<int>(day.transactions.size());
    FeedAnswer answer;
    answer.logWord = "FLASH";
    if (*index < 0) {
        const int start = std::max(0, total - *count);
        answer.replies.push_back({toByte(ReplyType::Transactions), transactionReply(1, *instrument, day, start, total - start)});
        auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                               [&](const Subscription& s) { return s.tag == *tag; });
        if (it == subscriptions_.end()) {
            if (subscriptions_.size() >= kMaxSubscriptions)
                subscriptions_.erase(subscriptions_.begin());
            subscriptions_.push_back({});
            it = subscriptions_.end() - 1;
        }
        *it = Subscription{*tag, instrument, total > 0 ? day.transactions.front().time : 0, day.reference, total};
        answer.logText = instrument->rawCode + " tag=" + QByteArray::number(*tag) + " full="
                         + QByteArray::number(total - start) + " of " + QByteArray::number(total);
    } else {
        const int start = std::min(*index, total);
        const int n = std::min(*count, total - start);
        answer.replies.push_back({toByte(ReplyType::Transactions), transactionReply(3, *instrument, day, start, n)});
        answer.logText = instrument->rawCode + " tag=" + QByteArray::number(*tag) + " page="
                         + QByteArray::number(start) + '+' + QByteArray::number(n);
    }
    return answer;
}

std::vector<FeedReply> TransactionFeed::poll(SimSeconds now)
{
    std::vector<FeedReply> replies;
    for (Subscription& s : subscriptions_) {
        TransactionDay day = transactionDayOf(market_, *s.instrument, now, s.reference);
        qint64 first = day.transactions.empty() ? 0 : day.transactions.front().time;
        if (first != s.firstTime) {
            day = transactionDayOf(market_, *s.instrument, now);
            first = day.transactions.empty() ? 0 : day.transactions.front().time;
        }
        const int total = static_cast<int>(day.transactions.size());
        if (first != s.firstTime) {
            // A new trading day: the terminal starts over with its latest page.
            const int start = std::max(0, total - 500);
            replies.push_back({toByte(ReplyType::Transactions), transactionReply(1, *s.instrument, day, start, total - start)});
            s.firstTime = first;
            s.reference = day.reference;
            s.sent = total;
        } else if (total > s.sent) {
            replies.push_back({toByte(ReplyType::Transactions), transactionReply(2, *s.instrument, day, s.sent, total - s.sent)});
            s.sent = total;
        }
    }
    return replies;
}

} // namespace qdx
