#pragma once
// One session's per-row quotes for the stock name lists of its windows.
// Binary request 2 names the rows a window's list shows:
//
//   2  "tag;kind,rawCode;kind,rawCode;..."   the tag's rows from now on
//                                            (none: the tag's quotes stop)
//
// answered at once with one reply 110 of sub-kind 2 holding a group per
// known row, "E<kind>,A<rawCode>,B<decimals>,N<latest>,O,H,L,R[,U,D]" with
// the other prices as offsets below the latest; while the markets move, a
// tag whose quotes changed gets a fresh reply at each poll. Rows the server
// does not know are left out. Prices come from the same simulated market
// as the quote board's.
#include "civil_time.h"
#include "instrument_universe.h"
#include "market_feed.h"
#include "market_simulator.h"
#include "quote_feed.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace qdx {

// Rows one window may name; a longer list is cut. A list shows a few dozen.
inline constexpr int kRowQuoteMaxRows = 200;

class RowQuoteFeed {
public:
    RowQuoteFeed(MarketSimulator& market, const InstrumentUniverse& universe, quint32 seed);

    FeedAnswer request(QByteArrayView payload, SimSeconds now);
    // "ClearContent;tag;": the tag's quotes stop.
    void clearContent(QByteArrayView text);
    std::vector<FeedReply> poll(SimSeconds now);
    bool hasSubscriptions() const { return !subscriptions_.empty(); }

private:
    struct Subscription {
        int tag = 0;
        std::vector<const Instrument*> rows;
        QByteArray lastSent;
    };
    QByteArray payloadFor(const Subscription& subscription, SimSeconds now);
    const Instrument* resolve(int kind, QByteArrayView rawCode) const;

    QuoteFeed quotes_;
    const InstrumentUniverse& universe_;
    std::vector<Subscription> subscriptions_;
};

// One group of the reply for an instrument's quote.
QByteArray rowQuoteGroup(const Instrument& instrument, const QuoteState& quote);

} // namespace qdx
