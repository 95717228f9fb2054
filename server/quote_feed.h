#pragma once
// One session's quote board side of the market: answers a board's request
// for its visible codes with a positional snapshot (reply 21) and then
// streams tagged updates (reply 110, sub-kind 1) for those instruments at a
// configured rate. Every price, volume and amount is the simulated market's
// state at the time asked (the same price process the day and minute bars
// come from), so a board, a day chart and a minute chart of one instrument
// agree; only the order-book depth is drawn around the last price.
//
//   39  "tag;code;code;...;"   snapshot of the known codes; the tag's stream
//                              follows exactly these instruments from then on
#include "civil_time.h"
#include "instrument_universe.h"
#include "market_simulator.h"
#include "price_process.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace qdx {

// Instruments one board can ask for; a longer list is cut.
inline constexpr int kQuoteFeedMaxCodes = 64;
// Records per update message, so one reply stays a few kilobytes.
inline constexpr int kQuoteFeedRecordsPerMessage = 100;
// One update record in this many is one of the odd forms a terminal must
// read right (in turn: a close before the last price, a book whose first
// price would be zero, fewer than five levels, a record over 1,023
// characters); read right, none of them changes what the board shows.
inline constexpr int kQuoteFeedOddityEvery = 50;

// An instrument's quote, prices in price units (1 / 10^decimals).
struct QuoteState {
    int decimals = 2;
    qint64 open = 0, high = 0, low = 0, last = 0, prevClose = 0;
    qint64 limitUp = 0, limitDown = 0;       // 0 when the instrument has no price limit
    qint64 volume = 0, lastVolume = 0;
    double amount = 0;                       // money traded today
    qint64 openInterest = 0;
    std::array<qint64, 5> bid{}, ask{}, bidVolume{}, askVolume{};
};

struct QuoteFeedAnswer {
    QByteArray snapshot;     // reply 21 text; empty when the request named no known code
    QByteArray logText;      // "tag=N codes=K known=M"
};

class QuoteFeed {
public:
    QuoteFeed(MarketSimulator& market, const InstrumentUniverse& universe, quint32 seed);
    ~QuoteFeed();

    QuoteFeedAnswer quoteRequest(QByteArrayView text, SimSeconds now);
    // The board of this tag closed: its stream stops.
    void clear(int tag);
    bool hasSubscriptions() const;

    // The next count update records over all subscribed instruments in
    // turn, as reply 110 payloads ("\x01" then records).
    std::vector<QByteArray> updates(int count, SimSeconds now);

    // The quote of an instrument at now; draw picks the book's depth.
    QuoteState quoteOf(const Instrument& instrument, SimSeconds now, quint64 draw);

private:
    struct Subscription {
        int tag = 0;
        std::vector<const Instrument*> instruments;
    };
    PriceProcess& processFor(const Instrument& instrument);
    QByteArray updateRecord(const Instrument& instrument, const QuoteState& quote, bool sameKind) const;
    QByteArray oddRecord(const Instrument& instrument, const QuoteState& quote, int which) const;

    MarketSimulator& market_;
    const InstrumentUniverse& universe_;
    quint32 seed_;
    std::vector<Subscription> subscriptions_;
    struct MarketPart {
        bool valid = false;
        SimSeconds instant = 0;
        QuoteState quote;            // without the book
        qint64 lastMinuteVolume = 0;
    };
    std::map<quint64, std::unique_ptr<PriceProcess>> processes_;
    std::map<quint64, MarketPart> marketParts_;
    std::size_t next_ = 0;          // round-robin position over all subscribed instruments
    quint64 draws_ = 0;
};

// The snapshot record of a quote: "code,decimals,open,high,low,last,...".
QByteArray quoteSnapshotRecord(const Instrument& instrument, const QuoteState& quote);

} // namespace qdx
