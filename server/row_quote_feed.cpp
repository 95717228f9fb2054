/*
 * Keeps, per window tag, the instruments a request named and the last payload sent for them.
 * request() replaces any earlier subscription of that tag and answers at once. poll() rebuilds
 * every subscription's payload from the shared QuoteFeed and sends only those that differ from
 * lastSent. clearContent() drops a tag without a reply.
 */
#include "row_quote_feed.h"

#include "core/link/protocol_numbers.h"
#include "request_fields.h"

#include <algorithm>

namespace qdx {

namespace {

constexpr int kMaxTag = 255;

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

} // namespace

// Every price but the latest is sent as the latest minus that price. With last 1050, open 1000 and
// high 1080, the group holds N1050,O50,H-30.
QByteArray rowQuoteGroup(const Instrument& instrument, const QuoteState& q)
{
    const qint64 n = q.last;
    QByteArray out = 'E' + number(instrument.kind) + ",A" + instrument.rawCode + ",B" + number(q.decimals) + ",N"
                     + number(n) + ",O" + number(n - q.open) + ",H" + number(n - q.high) + ",L" + number(n - q.low)
                     + ",R" + number(n - q.prevClose);
    // The limit pair goes out only when both limits are positive, so one missing or zero limit
    // drops both.
    if (q.limitUp > 0 && q.limitDown > 0)
        out += ",U" + number(n - q.limitUp) + ",D" + number(n - q.limitDown);
    return out;
}

RowQuoteFeed::RowQuoteFeed(MarketSimulator& market, const InstrumentUniverse& universe, quint32 seed)
    : quotes_(market, universe, seed), universe_(universe)
{
}

const Instrument* RowQuoteFeed::resolve(int kind, QByteArrayView rawCode) const
{
    for (const Instrument& instrument : universe_.instruments()) {
        if (instrument.kind == kind && instrument.rawCode == rawCode)
            return &instrument;
    }
    return nullptr;
}

QByteArray RowQuoteFeed::payloadFor(const Subscription& subscription, SimSeconds now)
{
    QByteArray payload(1, '\x02');
    for (const Instrument* instrument : subscription.rows)
        payload += rowQuoteGroup(*instrument, quotes_.quoteOf(*instrument, now, 0)) + ';';
    return payload;
}

FeedAnswer RowQuoteFeed::request(QByteArrayView text, SimSeconds now)
{
    FeedAnswer answer;
    const std::vector<QByteArrayView> fields = requestFields(text);
    // A missing first field or a tag outside 0-255 rejects the whole request and leaves the
    // existing subscriptions as they are.
    const std::optional<int> tag = fields.empty() ? std::nullopt : requestInteger(fields[0], 0, kMaxTag);
    if (!tag) {
        answer.logWord = "ROWS";
        answer.logText = "rejected";
        return answer;
    }
    // The tag's old rows are dropped before parsing, so a request that names no known row ends
    // that tag's quotes.
    std::erase_if(subscriptions_, [&](const Subscription& s) { return s.tag == *tag; });
    Subscription subscription;
    subscription.tag = *tag;
    int asked = 0;
    for (std::size_t i = 1; i < fields.size() && asked < kRowQuoteMaxRows; ++i) {
        const QByteArrayView row = fields[i];
        const qsizetype comma = row.indexOf(',');
        // Only fields with a comma after at least one byte count towards kRowQuoteMaxRows, and
        // rows with a bad kind or an unknown code still count. For example "7;x;1,999999" gives
        // asked 1.
        if (comma <= 0)
            continue;
        ++asked;
        const std::optional<int> kind = requestInteger(row.first(comma), 0, 65535);
        if (!kind)
            continue;
        if (const Instrument* instrument = resolve(*kind, row.sliced(comma + 1)))
            subscription.rows.push_back(instrument);
    }
    answer.logWord = "ROWS";
    answer.logText = "tag=" + number(*tag) + " rows=" + number(asked)
                     + " known=" + number(qint64(subscription.rows.size()));
    if (subscription.rows.empty())
        return answer;
    // lastSent starts as the answered payload, so the next poll sends only a change.
    subscription.lastSent = payloadFor(subscription, now);
    answer.replies.push_back(FeedReply{toByte(ReplyType::QuoteUpdates), subscription.lastSent});
    subscriptions_.push_back(std::move(subscription));
    return answer;
}

void RowQuoteFeed::clearContent(QByteArrayView text)
{
    const std::vector<QByteArrayView> fields = requestFields(text);
    if (fields.size() < 2)
        return;
    if (const std::optional<int> tag = requestInteger(fields[1], 0, kMaxTag))
        std::erase_if(subscriptions_, [&](const Subscription& s) { return s.tag == *tag; });
}

std::vector<FeedReply> RowQuoteFeed::poll(SimSeconds now)
{
    std::vector<FeedReply> replies;
    for (Subscription& subscription : subscriptions_) {
        QByteArray payload = payloadFor(subscription, now);
        // Unchanged quotes send nothing; a changed payload becomes lastSent before it is moved
        // into the reply.
        if (payload == subscription.lastSent)
            continue;
        subscription.lastSent = payload;
        replies.push_back(FeedReply{toByte(ReplyType::QuoteUpdates), std::move(payload)});
    }
    return replies;
}

} // namespace qdx
