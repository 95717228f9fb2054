#pragma once
// The ranking service's answers: for a request naming an instrument, a swing
// setting, a range of strategy numbers and a date range, each trading day's
// result of every strategy, computed by running the terminal's own
// high-frequency simulation over that day's transactions (the same ones the
// flash chart gets), so a day's history agrees with the flash chart's
// ranking over the same transactions.
//
// Request text: U<account>,X<kind>,G<rawCode>,S<swing>,s<first>,e<last>,
//               T<sampling>,B<yyyymmdd>,E<yyyymmdd>,P<amount>,L<amount>,R<0|1>
// Reply texts, one per day with data: "D<yyyymmdd>;M<n>,P<profit>,C<messages>,S<swing>;..."
// and then "D0;"; "D99999999;" for an instrument without data.
#include "core/strategy/decision_setup.h"
#include "instrument_universe.h"
#include "market_simulator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <optional>

namespace qdx {

struct RankingQuery {
    int kind = 0;
    QByteArray rawCode;
    int swing = 0;
    int firstStrategy = 10, lastStrategy = 50;
    int samplingSeconds = 0;
    QDate start, end;
    QByteArray profitAmount = "0", lossAmount = "0";
    bool reverse = false;
};

// Nothing when a field is missing, malformed or out of bounds (strategies
// 1..50, swing 0..9, at most 92 calendar days).
std::optional<RankingQuery> parseRankingQuery(QByteArrayView text);

// The simulation block the query describes.
DECITION_SETUP rankingBlockOf(const RankingQuery& query);

// The reply texts for the query as of `now`: one per trading day of the
// range up to now, then "D0;"; or only "D99999999;" when the instrument is
// unknown.
QList<QByteArray> rankingReplyTexts(MarketSimulator& market, const InstrumentUniverse& universe,
                                    const RankingQuery& query, SimSeconds now);

} // namespace qdx
