/*
 * Turns each instrument's simulated price process into quote states and encodes them as board
 * snapshots and streamed update records. quoteOf rebuilds the market side (open, high, low, last,
 * volume, amount, limits, open interest) from the PriceProcess only when the simulated trading
 * instant changes, caching it per profile key, and draws a fresh five-level book on every call.
 * quoteRequest parses a tagged code list, answers with snapshot records and replaces that tag's
 * subscription. updates then walks every subscription's instruments round-robin, packing records
 * into messages. The counter draws_ grows with each quote from either path and seeds each book.
 */
#include "quote_feed.h"

#include "instrument_profile.h"
#include "seeded_random.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

constexpr int kLevels = 5;

// Divides by 10^decimals and prints exactly that many decimals: 12345 units with 2 decimals gives
// "123.45".
QByteArray priceText(qint64 units, int decimals)
{
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    return QByteArray::number(double(units) / scale, 'f', decimals);
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// The terminal reads the amount item in ten thousands for Shanghai and
// Shenzhen instruments of market 0 and for index products, else in hundreds.
// Snapshots carry the amount rounded to the same unit, so an update of an
// unchanged amount does not light its cell up.
double amountUnit(const Instrument& instrument)
{
    const bool tenThousands = ((instrument.kind == kKindShanghai || instrument.kind == kKindShenzhen)
                               && instrument.market == 0)
                              || instrument.kind == kKindIndexProduct;
    return tenThousands ? 10000.0 : 100.0;
}

bool hasOpenInterest(const Instrument& instrument)
{
    return instrument.kind == kKindIndexProduct || instrument.kind == kKindFutures
           || instrument.kind == kKindTaiwanIndex || instrument.kind == kKindIndexAbroad;
}

// "p1'p2'..." of the values.
QByteArray levels(const std::array<qint64, kLevels>& values, qint64 from = 0, bool relative = false)
{
    // With relative set, each item is from minus the value, so a bid of 998 under a last of 1000
    // is sent as 2.
    QByteArray out;
    for (int k = 0; k < kLevels; ++k) {
        if (k > 0)
            out += '\'';
        out += number(relative ? from - values[std::size_t(k)] : values[std::size_t(k)]);
    }
    return out;
}

} // namespace

QuoteFeed::QuoteFeed(MarketSimulator& market, const InstrumentUniverse& universe, quint32 seed)
    : market_(market), universe_(universe), seed_(seed)
{
}

QuoteFeed::~QuoteFeed() = default;

// Processes are keyed by the profile key, so instruments sharing a key share one process and its
// caches; each is created on first use with the feed's seed.
PriceProcess& QuoteFeed::processFor(const Instrument& instrument)
{
    const InstrumentProfile profile = market_.profile(instrument);
    auto& slot = processes_[profile.key];
    if (!slot)
        slot = std::make_unique<PriceProcess>(profile, seed_);
    return *slot;
}

QuoteState QuoteFeed::quoteOf(const Instrument& instrument, SimSeconds now, quint64 draw)
{
    PriceProcess& process = processFor(instrument);
    const InstrumentProfile& profile = process.profile();
    const TradingCalendar& calendar = process.calendar();
    // Mapping now to the last trading instant makes a closed market show its state at the close.
    const SimSeconds instant = calendar.lastTradingInstant(now);

    // The market's side changes only with the simulated second; a stream of
    // thousands of updates a second reuses it and draws only the book.
    MarketPart& part = marketParts_[profile.key];
    // The cached part is reused for every call within the same instant; only a new instant pays
    // for rebuilding the day and its minutes.
    if (!part.valid || part.instant != instant) {
        const qint64 today = dayNumberOfTime(instant);
        const RawDay day = process.dayUntil(instant);
        // The full previous trading day gives prevClose and, for open interest, its volume.
        const RawDay previous = process.day(calendar.previousTradingDay(today));
        const std::vector<RawMinute> minutes = process.minutesUntil(instant);
        QuoteState& q = part.quote;
        q = QuoteState{};
        q.decimals = profile.decimals;
        q.open = day.open;
        q.high = day.high;
        q.low = day.low;
        q.last = day.close;
        q.prevClose = previous.close;
        q.volume = day.volume;
        double turnover = 0;
        for (const RawMinute& minute : minutes)
            turnover += minute.turnover;
        // Minute turnover is volume times price units, so dividing by the scale gives money: 100
        // shares at 1234 units with scale 100 make 1234.
        q.amount = turnover / double(profile.scale);
        // Without a price limit both limits stay 0, which updateRecord reads as no U and D items.
        // A previous close of 10.00 and a limit of 0.1 give 11.00 and 9.00.
        if (profile.priceLimit > 0) {
            const double close = double(previous.close) / double(profile.scale);
            q.limitUp = roundToTick(profile, close * (1 + profile.priceLimit));
            q.limitDown = roundToTick(profile, close * (1 - profile.priceLimit));
        }
        if (hasOpenInterest(instrument))
            q.openInterest = previous.volume * 3 + day.volume / 2;
        part.lastMinuteVolume = minutes.empty() ? 0 : minutes.back().volume;
        part.instant = instant;
        part.valid = true;
    }
    QuoteState q = part.quote;

    // The book: a closed market's stays as it closed; an open one's moves
    // with every update.
    SeededRandom random(profile.key ^ seed_, market_.isOpen(instrument, now) ? draw : 0);
    // The last trade is a 1-to-20th share of the latest minute's volume, never below 1.
    q.lastVolume = std::max<qint64>(1, part.lastMinuteVolume / random.between(1, 20));
    const qint64 tick = tickUnitsAt(profile, q.last);
    // Asks start one tick above bid1, so the spread is always one tick; bid1 sits on the last
    // price or one tick below.
    const qint64 bid1 = random.percent(50) ? q.last : q.last - tick;
    const qint64 lot = std::max<qint64>(1, qint64(profile.baseVolume / 2000));
    for (int k = 0; k < kLevels; ++k) {
        // Deeper bids are floored at one tick so a low price never yields a zero or negative
        // level.
        q.bid[std::size_t(k)] = std::max<qint64>(bid1 - k * tick, tick);
        q.ask[std::size_t(k)] = bid1 + (k + 1) * tick;
        q.bidVolume[std::size_t(k)] = lot * random.between(1, 60);
        q.askVolume[std::size_t(k)] = lot * random.between(1, 60);
    }
    return q;
}

QuoteFeedAnswer QuoteFeed::quoteRequest(QByteArrayView text, SimSeconds now)
{
    QuoteFeedAnswer answer;
    // Splits on ';'; a trailing ';' adds no empty field because the loop stops when start reaches
    // the end, while empty fields between separators are kept and skipped below.
    const QList<QByteArrayView> fields = [&] {
        QList<QByteArrayView> out;
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf(';', start);
            if (end < 0)
                end = text.size();
            out.append(text.sliced(start, end - start));
            start = end + 1;
        }
        return out;
    }();
    bool ok = false;
    const int tag = fields.isEmpty() ? -1 : fields.first().toByteArray().toInt(&ok);
    // A missing or negative tag returns an empty answer and leaves every subscription as it was.
    if (!ok || tag < 0)
        return answer;
    Subscription subscription;
    subscription.tag = tag;
    int asked = 0;
    // asked counts every non-empty code up to the limit, unknown ones included; only codes the
    // universe finds are subscribed.
    for (qsizetype i = 1; i < fields.size() && asked < kQuoteFeedMaxCodes; ++i) {
        if (fields[i].isEmpty())
            continue;
        ++asked;
        if (const Instrument* instrument = universe_.find(fields[i]))
            subscription.instruments.push_back(instrument);
    }
    for (const Instrument* instrument : subscription.instruments)
        answer.snapshot += quoteSnapshotRecord(*instrument, quoteOf(*instrument, now, ++draws_)) + ';';
    answer.logText = "tag=" + number(tag) + " codes=" + number(asked)
                     + " known=" + number(qint64(subscription.instruments.size()));
    // Clearing first makes a repeated tag replace its list; a request with no known code just
    // stops that tag's stream.
    clear(tag);
    if (!subscription.instruments.empty())
        subscriptions_.push_back(std::move(subscription));
    return answer;
}

void QuoteFeed::clear(int tag)
{
    std::erase_if(subscriptions_, [tag](const Subscription& s) { return s.tag == tag; });
}

bool QuoteFeed::hasSubscriptions() const
{
    return !subscriptions_.empty();
}

std::vector<QByteArray> QuoteFeed::updates(int count, SimSeconds now)
{
    // An instrument subscribed under several tags appears once per tag and so gets that many
    // turns.
    std::vector<const Instrument*> all;
    for (const Subscription& s : subscriptions_)
        all.insert(all.end(), s.instruments.begin(), s.instruments.end());
    std::vector<QByteArray> messages;
    if (all.empty() || count <= 0)
        return messages;
    QByteArray message;
    int inMessage = 0;
    int previousKind = -1;
    for (int i = 0; i < count; ++i) {
        // next_ persists across calls, so the rotation resumes where the previous batch stopped.
        const Instrument& instrument = *all[next_++ % all.size()];
        if (inMessage == 0) {
            // Each message opens with the 0x01 byte and forgets the kind, so its first record
            // always names one.
            message = QByteArray(1, '\x01');
            previousKind = -1;
        }
        const QuoteState quote = quoteOf(instrument, now, ++draws_);
        // Every 50th draw is odd, and the form cycles by draws_ / 50 % 4: draw 50 gives form 1,
        // 100 gives 2, 200 gives 0.
        message += draws_ % kQuoteFeedOddityEvery == 0
                       ? oddRecord(instrument, quote, int(draws_ / kQuoteFeedOddityEvery % 4))
                       : updateRecord(instrument, quote, instrument.kind == previousKind);
        message += ';';
        // A terminal skips an over-long record whole, its kind included, so
        // the record after an odd one names its kind again.
        previousKind = draws_ % kQuoteFeedOddityEvery == 0 ? -1 : instrument.kind;
        if (++inMessage == kQuoteFeedRecordsPerMessage) {
            messages.push_back(message);
            inMessage = 0;
        }
    }
    // A last, partly filled message is still sent.
    if (inMessage > 0)
        messages.push_back(message);
    return messages;
}

QByteArray QuoteFeed::updateRecord(const Instrument& instrument, const QuoteState& q, bool sameKind) const
{
    // The kind carries over from the previous record of the message.
    QByteArray out;
    if (!sameKind)
        out += 'E' + number(instrument.kind) + ',';
    const qint64 n = q.last;
    // Only N is absolute; R, U, D, O, H and L are last minus the other price, so a previous close
    // of 990 under a last of 1000 is sent as R10.
    out += 'A' + instrument.rawCode + ",B" + number(q.decimals) + ",N" + number(n) + ",R" + number(n - q.prevClose);
    if (q.limitUp > 0 && q.limitDown > 0)
        out += ",U" + number(n - q.limitUp) + ",D" + number(n - q.limitDown);
    out += ",O" + number(n - q.open) + ",H" + number(n - q.high) + ",L" + number(n - q.low);
    out += ",V" + number(q.volume) + ",W" + number(q.lastVolume);
    out += ",M" + number(std::llround(q.amount / amountUnit(instrument)));
    if (hasOpenInterest(instrument))
        out += ",I" + number(q.openInterest);
    out += ",a" + levels(q.bid, n, true) + ",b" + levels(q.bidVolume) + ",c" + levels(q.ask, n, true) + ",d"
           + levels(q.askVolume);
    return out;
}

QByteArray QuoteFeed::oddRecord(const Instrument& instrument, const QuoteState& q, int which) const
{
    // Odd records always name their kind, whatever the previous record was.
    const QByteArray head = 'E' + number(instrument.kind) + ",A" + instrument.rawCode + ",B" + number(q.decimals);
    const QByteArray last = number(q.last);
    switch (which) {
    case 0:   // a close before the last price: ignored
        return head + ",R" + number(q.last / 2) + ",N" + last;
    case 1:   // book lists whose first price would be zero: ignored whole
        return head + ",N" + last + ",a" + last + "'1'1'1'1,c" + last + "'1'1'1'1";
    case 2:   // fewer than five levels: the others keep their values
        return head + ",N" + last + ",b" + number(q.bidVolume[0]) + '\'' + number(q.bidVolume[1]) + ",d"
               + number(q.askVolume[0]);
    default:  // longer than a record may be: skipped whole
        // The 1100 nines alone push the record past the 1,023-character limit.
        return head + ",N1,V" + QByteArray(1100, '9');
    }
}

QByteArray quoteSnapshotRecord(const Instrument& instrument, const QuoteState& q)
{
    const int d = q.decimals;
    QByteArray out = instrument.code + ',' + number(d);
    for (qint64 price : {q.open, q.high, q.low, q.last})
        out += ',' + priceText(price, d);
    out += ',' + number(q.volume) + ',' + priceText(q.prevClose, d) + ',' + number(q.lastVolume) + ','
           + number(std::llround(q.amount / amountUnit(instrument)) * qint64(amountUnit(instrument))) + ',' + priceText(q.limitUp, d) + ',' + priceText(q.limitDown, d) + ','
           + number(q.openInterest);
    for (int k = 0; k < kLevels; ++k)
        out += ',' + priceText(q.bid[std::size_t(k)], d) + ',' + number(q.bidVolume[std::size_t(k)]);
    for (int k = 0; k < kLevels; ++k)
        out += ',' + priceText(q.ask[std::size_t(k)], d) + ',' + number(q.askVolume[std::size_t(k)]);
    return out;
}

} // namespace qdx
