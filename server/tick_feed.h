#pragma once
// One session's tick charts: answers the terminal's tick requests with the
// day's ticks of the instrument and, while its market trades, merges the
// newest slot into the chart every time the market moves.
//
//   38  "kind,rawCode;tag;" or "code;tag;"   reply 20: code;35 values;W;X;ticks
//   40  "tag;kind,rawCode;" or "tag;code;"   reply 108 twice: the region's other
//                                            main index in the upper half, the
//                                            instrument in the lower half
//
// A slot is one minute of the trading sessions; its price is the minute's
// close, its second price the day's average price so far and its volume
// the minute's, so the last tick is the day bar's close.
#include "instrument_universe.h"
#include "market_feed.h"
#include "market_simulator.h"

#include <QByteArray>
#include <vector>

namespace qdx {

// The reply for one instrument as traded at now: a replace of slots
// 0..X−1 (W the day's minutes), or with mergeSlot ≥ 0 a merge of that slot
// alone. small: the small chart's form, led by "tag;half;".
QByteArray tickReplyPayload(MarketSimulator& market, const Instrument& instrument, SimSeconds now,
                            int mergeSlot = -1, bool small = false, int tag = 0, int half = 0);

// The slot of a minute starting at second (after midnight) of the day, or
// −1 outside the sessions.
int tickSlotOfSecond(const TradingCalendar& calendar, int second);

class TickFeed {
public:
    TickFeed(MarketSimulator& market, const InstrumentUniverse& universe);

    FeedAnswer tickRequest(QByteArrayView text, SimSeconds now);
    FeedAnswer smallTickRequest(QByteArrayView text, SimSeconds now);
    void clearContent(QByteArrayView text);
    std::vector<FeedReply> poll(SimSeconds now);
    bool hasSubscriptions() const { return !subscriptions_.empty(); }

private:
    struct Subscription {
        int tag = 0;
        int half = -1;              // −1 the large chart, 0/1 a small chart's half
        const Instrument* instrument = nullptr;
        qint64 day = 0;
        int slots = 0;              // X of the last reply
        SimSeconds instant = 0;
        quint64 order = 0;
    };
    const Instrument* resolve(QByteArrayView text) const;
    const Instrument* companionIndex(const Instrument& first) const;
    void subscribe(Subscription subscription, SimSeconds now);
    FeedReply reply(Subscription& subscription, SimSeconds now, int mergeSlot);

    MarketSimulator& market_;
    const InstrumentUniverse& universe_;
    std::vector<Subscription> subscriptions_;
    quint64 orders_ = 0;
};

} // namespace qdx
