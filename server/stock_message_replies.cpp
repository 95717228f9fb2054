/*
 * Builds a stock message card for one instrument from its simulated day bars. The request's first
 * field is resolved to an instrument, and the latest finished bar is read. Fifteen texts are then
 * written in the region's script. The first block compares the close with the bar's own decision,
 * navigation and direction lines; the second repeats the read against a pivot computed from the
 * same bar. Each text is encoded to the market's code page and cut to fit before joining.
 */
#include "stock_message_replies.h"

#include "core/text/code_page.h"

#include <QStringList>

namespace qdx {

namespace {

// Looks only at the text before the first ';'. Without a comma, that text is a table key;
// otherwise it is "kind,rawCode". A non-numeric kind or no match gives null.
const Instrument* resolve(const InstrumentUniverse& universe, QByteArrayView request)
{
    const qsizetype end = request.indexOf(';');
    const QByteArrayView first = end < 0 ? request : request.first(end);
    const qsizetype comma = first.indexOf(',');
    if (comma < 0)
        return universe.find(first);
    bool ok = false;
    const int kind = first.first(comma).toByteArray().toInt(&ok);
    if (!ok)
        return nullptr;
    const QByteArrayView raw = first.sliced(comma + 1);
    for (const Instrument& instrument : universe.instruments())
        if (instrument.kind == kind && instrument.rawCode == raw)
            return &instrument;
    return nullptr;
}

} // namespace

std::optional<QByteArray> stockMessagePayload(MarketSimulator& market, const InstrumentUniverse& universe,
                                              QByteArrayView request, SimSeconds now)
{
    const Instrument* instrument = resolve(universe, request);
    if (!instrument)
        return std::nullopt;
    const MarketDaySeries series = market.daySeries(*instrument, now);
    // Fewer than three bars gives no card. The bar just before the trailing placeholder is taken
    // as the latest finished day.
    if (series.bars.size() < 3)
        return std::nullopt;
    const DayBar& latest = series.bars[series.bars.size() - 2];   // the last is the placeholder
    const bool tw = market.taiwan();
    const auto t = [tw](const char* traditional, const char* simplified) {
        return QString::fromUtf8(tw ? traditional : simplified);
    };
    const int d = series.decimals;
    const auto price = [d](double value) { return QString::number(value, 'f', d); };
    // Floor pivot: for high 12, low 10 and close 11, the pivot is 11, next resistance 2×11−10 = 12
    // and next support 2×11−12 = 10.
    const double pivot = (latest.high + latest.low + latest.close) / 3;
    const double nextHigh = 2 * pivot - latest.low;
    const double nextLow = 2 * pivot - latest.high;

    QStringList texts;
    const auto stance = [&](double close, double decision, double navigation, double direction) {
        texts << (close >= decision ? t("偏多操作，回檔不破決策價可買", "偏多操作，回档不破决策价可买")
                                    : t("偏空操作，反彈不過決策價可賣", "偏空操作，反弹不过决策价可卖"));
        texts << (close >= navigation ? t("多頭排列", "多头排列") : t("空頭排列", "空头排列"));
        texts << (close >= direction ? t("強勢整理", "强势整理") : t("弱勢整理", "弱势整理"));
    };
    stance(latest.close, latest.decision, latest.navigation, latest.direction);
    texts << price(latest.close) << price(latest.decision) << price(latest.navigation);
    texts << t("開盤若站穩%1之上，短線可望挑戰%2；若跌破%3，留意回檔風險，量縮時宜減碼觀望，"
               "量增突破前高則順勢操作，並以決策價作為進出依據。",
               "开盘若站稳%1之上，短线可望挑战%2；若跌破%3，留意回档风险，量缩时宜减码观望，"
               "量增突破前高则顺势操作，并以决策价作为进出依据。")
                 .arg(price(latest.decision), price(latest.high), price(latest.low));
    stance(latest.close, pivot, latest.navigation, latest.direction);
    // The third level is the midpoint of the navigation line and the pivot; navigation 10 and
    // pivot 11 give 10.50 at two decimals.
    texts << price(latest.close) << price(pivot) << price((latest.navigation + pivot) / 2);
    texts << t("明日壓力%1，支撐%2；開高不過壓力宜先減碼，開低守穩支撐可分批承接。",
               "明日压力%1，支撑%2；开高不过压力宜先减码，开低守稳支撑可分批承接。")
                 .arg(price(nextHigh), price(nextLow));
    texts << t("資料僅供參考", "资料仅供参考");

    const CodePage page = market.codePage();
    QByteArray payload = instrument->code + ';' + instrument->name + ';';
    for (const QString& text : texts)
        payload += truncateOnCharBoundary(encodeCodePage(text, page), 199) + ';';
    return payload;
}

} // namespace qdx
