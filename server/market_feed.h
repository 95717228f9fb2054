#pragma once
// One session's side of the market: answers the chart requests of the
// terminal's workspace windows with bar payloads and, while the markets the
// windows look at trade, pushes their live tails.
//
//   26  "kind,rawCode;tag;" or "code;tag;"   day series: a full load (see DayLoadForm)
//   30  "code;tag;minutes;"                  minute series: 16 (or 17) and 18 (or 19)
//   129 "1;tag;"                             older day bars of the tag's day series
//   42  "kind,rawCode,tag,minutes,"          the minute signal list of the profit study:
//                                            200/10 payloads (minute_profit_payloads.h)
//   255 "ClearContent;tag;"                  stop pushing for the tag
//
// Everything is a function of the simulated time passed in, so tests drive
// it without a socket or a clock.
#include "civil_time.h"
#include "feed_forms.h"
#include "instrument_universe.h"
#include "market_simulator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace qdx {

struct FeedOptions {
    DayLoadForm dayLoad = DayLoadForm::Binary;
    DayHistoryForm dayHistory = DayHistoryForm::Tagged;
    // Minute requests for this period are answered as the second minute
    // page's (17, 19, 107); 0: every minute request as the first page's
    // (16, 18, 106), which reach both pages.
    int secondMinutePeriod = 0;
    // Binary form: a new trading day arrives as a day tail (105) carrying
    // the new day, which makes the terminal drop its oldest day and keep the
    // series' length; otherwise as the tagged insert (109/12).
    bool newDayShifts = false;
};

struct FeedReply {
    uint8_t type = 0;
    QByteArray payload;
};

struct FeedAnswer {
    std::vector<FeedReply> replies;
    QByteArray logWord;    // DAY, MINUTE, HISTORY, CLEAR or UNKNOWN; empty: nothing to log
    QByteArray logText;    // the rest of the log line
};

// Bars a day full load carries before the placeholder, and an older page.
inline constexpr int kDayLoadBars = 300;
inline constexpr int kDayHistoryPageBars = 200;

class MarketFeed {
public:
    MarketFeed(MarketSimulator& market, const InstrumentUniverse& universe, FeedOptions options);

    FeedAnswer dayRequest(QByteArrayView text, SimSeconds now);
    FeedAnswer minuteRequest(QByteArrayView text, SimSeconds now);
    FeedAnswer historyRequest(QByteArrayView text, SimSeconds now);
    // Answered once; the study asks again for a newer list.
    FeedAnswer profitListRequest(QByteArrayView text, SimSeconds now);
    FeedAnswer clearContent(QByteArrayView text);

    // The live updates due at now: for every subscription whose market has
    // moved since its last update (it trades, or a session closed since).
    std::vector<FeedReply> poll(SimSeconds now);

    bool hasSubscriptions() const { return !days_.empty() || !minutes_.empty(); }

private:
    struct DaySubscription {
        int tag = 0;
        const Instrument* instrument = nullptr;
        qint32 latestSent = 0;      // time of the latest trading day the terminal holds
        qint32 oldestSent = 0;      // time of the oldest day it holds
        int barsHeld = 0;           // bars it holds, placeholder included
        SimSeconds instant = 0;     // market instant of the last update
        quint64 order = 0;
    };
    struct MinuteSubscription {
        int tag = 0;
        int period = 1;
        const Instrument* instrument = nullptr;
        qint32 currentSent = 0;     // time of the bar before the forecast bar, as last sent
        SimSeconds instant = 0;
        quint64 order = 0;
    };

    const Instrument* resolve(QByteArrayView code) const;
    const Instrument* resolve(int kind, QByteArrayView rawCode) const;
    std::vector<FeedReply> dayLoad(DaySubscription& subscription, SimSeconds now);
    std::vector<FeedReply> minuteLoad(MinuteSubscription& subscription, const MarketMinuteSeries& series) const;
    bool secondPage(int period) const { return options_.secondMinutePeriod == period; }

    MarketSimulator& market_;
    const InstrumentUniverse& universe_;
    FeedOptions options_;
    std::vector<DaySubscription> days_;
    std::vector<MinuteSubscription> minutes_;
    quint64 orders_ = 0;
};

} // namespace qdx
