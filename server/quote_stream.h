#pragma once
// The pace of one session's quote stream: the board requests of the
// session's windows go to a QuoteFeed, whose snapshot answers at once, and
// a timer then sends the configured number of update records per second,
// spread over the subscribed instruments. A terminal that falls behind in
// reading loses updates rather than piling them up.
#include "quote_feed.h"
#include "simulated_clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace qdx {

inline constexpr int kDefaultQuoteUpdatesPerSecond = 20;
inline constexpr int kMaxQuoteUpdatesPerSecond = 100000;

class QuoteStream : public QObject {
public:
    using Send = std::function<void(uint8_t type, const QByteArray& payload)>;
    // Whether updates may go out now (the session answers and keeps up).
    using MayPush = std::function<bool()>;

    QuoteStream(MarketSimulator& market, const InstrumentUniverse& universe, quint32 seed,
                int updatesPerSecond, const SimulatedClock& clock, Send send, MayPush mayPush,
                QObject* parent = nullptr);

    // Command 39: sends the snapshot and (re)starts the stream for the tag.
    // Returns the text of the request's log line.
    QByteArray request(QByteArrayView text);
    // "ClearContent;tag;": the tag's stream stops.
    void clearContent(QByteArrayView text);

    qint64 recordsSent() const { return recordsSent_; }

private:
    void push();

    QuoteFeed feed_;
    int rate_;
    const SimulatedClock& clock_;
    Send send_;
    MayPush mayPush_;
    QTimer timer_;
    QElapsedTimer elapsed_;
    double owed_ = 0;          // records due but not yet sent
    qint64 recordsSent_ = 0;
};

} // namespace qdx
