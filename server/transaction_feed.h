#pragma once
// The demo server's transactions (command 41, reply 111): every instrument's
// latest trading day as single transactions, made from its one-minute bars so
// they agree with the bars the charts show: each minute trades from its open
// to its low and high (in the order the minute moved) and on to its close,
// walking each leg in a few trades of at least one tick. Only complete
// minutes trade, so a live append never changes a transaction already sent.
//
//   41  "tag;1;kind;rawCode;index;count;"   index -1: the latest count transactions
//
// The answer is a full load (sub-kind 1) for index -1 and an older page
// (sub-kind 3) otherwise; while the market trades, each newly completed
// minute goes out as new transactions (sub-kind 2), and a new trading day as
// a new full load.
#include "civil_time.h"
#include "instrument_universe.h"
#include "market_feed.h"
#include "market_simulator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace qdx {

struct SimTransaction {
    qint64 time = 0;       // local time as seconds since 1970, read by the terminal as UTC
    qint64 price = 0;      // price units (10^-decimals)
    qint64 bid = 0, ask = 0;
    qint64 volume = 0;
};

struct TransactionDay {
    int decimals = 2;
    qint64 reference = 0;  // the previous close, price units
    int sessionEnd = 0;    // close of the day's last session, seconds of day
    std::vector<SimTransaction> transactions;
};

// The instrument's latest trading day as traded by now. A known reference
// (the previous close of that day) saves building the day bars again.
TransactionDay transactionDayOf(MarketSimulator& market, const Instrument& instrument, SimSeconds now,
                                std::optional<qint64> knownReference = std::nullopt);

// Reply 111: the sub-kind byte, the header and transactions [start, start + count).
QByteArray transactionReply(uint8_t subKind, const Instrument& instrument, const TransactionDay& day,
                            int start, int count);

class TransactionFeed {
public:
    TransactionFeed(MarketSimulator& market, const InstrumentUniverse& universe);

    FeedAnswer request(QByteArrayView text, SimSeconds now);
    std::vector<FeedReply> poll(SimSeconds now);
    bool hasSubscriptions() const { return !subscriptions_.empty(); }

private:
    struct Subscription {
        int tag = 0;
        const Instrument* instrument = nullptr;
        qint64 firstTime = 0;   // first transaction's time of the day sent
        qint64 reference = 0;   // that day's previous close
        int sent = 0;           // transactions the terminal holds
    };

    MarketSimulator& market_;
    const InstrumentUniverse& universe_;
    std::vector<Subscription> subscriptions_;
};

} // namespace qdx
