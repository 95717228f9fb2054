/*
 * Paces one session's quote updates. request hands the board text to the feed, sends any snapshot
 * at once, and starts a 50 ms timer when subscriptions exist. On each tick, push turns elapsed
 * time into owed records, asks the feed for that many and sends them. clearContent drops one tag
 * and stops the timer once nothing is subscribed. Time and owed records start afresh each time the
 * timer starts.
 */
#include "quote_stream.h"

#include "core/link/protocol_numbers.h"

#include <algorithm>

namespace qdx {

namespace {

// Update messages go out this often; a high rate sends several per tick.
constexpr int kPushMs = 50;
// Never more than this much time is made up after a stall.
constexpr double kMaxOwedSeconds = 0.5;

} // namespace

QuoteStream::QuoteStream(MarketSimulator& market, const InstrumentUniverse& universe, quint32 seed,
                         int updatesPerSecond, const SimulatedClock& clock, Send send, MayPush mayPush,
                         QObject* parent)
    : QObject(parent),
      feed_(market, universe, seed),
      rate_(std::clamp(updatesPerSecond, 0, kMaxQuoteUpdatesPerSecond)),
      clock_(clock),
      send_(std::move(send)),
      mayPush_(std::move(mayPush))
{
    timer_.setInterval(kPushMs);
    connect(&timer_, &QTimer::timeout, this, &QuoteStream::push);
}

QByteArray QuoteStream::request(QByteArrayView text)
{
    const QuoteFeedAnswer answer = feed_.quoteRequest(text, clock_.now());
    if (!answer.snapshot.isEmpty())
        send_(toByte(ReplyType::Quotes), answer.snapshot);
    if (feed_.hasSubscriptions() && rate_ > 0 && !timer_.isActive()) {
        // Resetting owed_ and the elapsed clock here makes the first tick count only from now, not
        // from when the stream last stopped.
        owed_ = 0;
        elapsed_.start();
        timer_.start();
    }
    return answer.logText;
}

void QuoteStream::clearContent(QByteArrayView text)
{
    // "ClearContent;<tag>;"
    const qsizetype start = text.indexOf(';');
    if (start < 0)
        return;
    qsizetype end = text.indexOf(';', start + 1);
    if (end < 0)
        end = text.size();
    bool ok = false;
    // The tag lies between the first ';' and the next one, or the end, so "ClearContent;7;" and
    // "ClearContent;7" both give 7; a non-number is ignored.
    const int tag = text.sliced(start + 1, end - start - 1).toByteArray().toInt(&ok);
    if (!ok)
        return;
    feed_.clear(tag);
    if (!feed_.hasSubscriptions())
        timer_.stop();
}

void QuoteStream::push()
{
    const double seconds = double(elapsed_.restart()) / 1000.0;
    // Owed records grow by elapsed seconds times the rate, capped at half a second's worth plus
    // one: at 20 per second a 50 ms tick adds 1.0, and a 3 s stall yields at most 11.
    owed_ = std::min(owed_ + seconds * rate_, kMaxOwedSeconds * rate_ + 1);
    // The debt is dropped, not kept, while the session may not take updates.
    if (!mayPush_()) {
        owed_ = 0;
        return;
    }
    // Only whole records are sent and the fraction carries over: at 0.4 per tick the debt goes
    // 0.4, 0.8, 1.2, so one record goes out every third tick with 0.2 left.
    const int count = int(owed_);
    owed_ -= count;
    for (const QByteArray& message : feed_.updates(count, clock_.now()))
        send_(toByte(ReplyType::QuoteUpdates), message);
    recordsSent_ += count;
}

} // namespace qdx
