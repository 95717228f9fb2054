/*
 * Keeps condition rows for a fixed set of shares and answers searches from them. The constructor
 * picks the searched instruments once. matches calls refresh, which rebuilds every row from the
 * simulator when the rows are missing or stale, then compiles the condition and keeps the first
 * matching instruments in table order. resultsPayload and referencePayload format the replies.
 */
#include "condition_search.h"

#include "core/text/code_page.h"

namespace qdx {

ConditionSearch::ConditionSearch(MarketSimulator& market, const InstrumentUniverse& universe)
    : market_(market), universe_(universe)
{
    // Shares in table order: Taiwan listed and over-the-counter stocks, China
    // A shares of both exchanges.
    const std::pair<uint16_t, int> shareKinds[] = {
        {kKindListed, -1}, {kKindOverTheCounter, -1}, {kKindShanghai, kBoardA}, {kKindShenzhen, kBoardA}};
    // Kinds are taken in the order above until kSearchedInstruments are held, so later kinds may
    // get none.
    for (const auto& [kind, board] : shareKinds)
        for (const Instrument* instrument : universe.select(kind, board))
            if (searched_.size() < kSearchedInstruments)
                searched_.push_back(instrument);
}

void ConditionSearch::refresh(SimSeconds now)
{
    // Rows stay valid for kRefreshSeconds of simulated time; a clock that reads earlier than
    // builtAt_ also forces a rebuild.
    if (built_ && now >= builtAt_ && now - builtAt_ < kRefreshSeconds)
        return;
    rows_.assign(searched_.size(), ConditionRow{});
    for (size_t i = 0; i < searched_.size(); ++i) {
        const MarketDaySeries series = market_.daySeries(*searched_[i], now);
        // The last bar is the placeholder for the next day.
        std::span<const DayBar> bars(series.bars);
        if (!bars.empty())
            bars = bars.first(bars.size() - 1);
        rows_[i] = conditionRowOf(bars);
    }
    builtAt_ = now;
    built_ = true;
}

std::vector<const Instrument*> ConditionSearch::matches(const ParsedCondition& condition, SimSeconds now)
{
    refresh(now);
    const CompiledCondition compiled(condition);
    std::vector<const Instrument*> out;
    for (const int i : matchingRows(compiled, rows_)) {
        if (int(out.size()) >= kMaxResults)
            break;
        out.push_back(searched_[size_t(i)]);
    }
    return out;
}

QByteArray ConditionSearch::resultsPayload(const ParsedCondition& condition, SimSeconds now)
{
    QByteArray payload;
    // Each code is followed by ';', so two matches give "code;code;" and no match gives an empty
    // payload.
    for (const Instrument* instrument : matches(condition, now))
        payload += instrument->code + ';';
    return payload;
}

QByteArray ConditionSearch::referencePayload(CodePage codePage)
{
    struct Reference {
        const char* condition;
        const char* traditional;
        const char* simplified;
    };
    static const Reference references[] = {
        {"(C0>d1)", "今日收盤站上昨日決策價", "今日收盘站上昨日决策价"},
        {"(B0)", "今日出現參考買進", "今日出现参考买进"},
        {"(S0)", "今日出現參考賣出", "今日出现参考卖出"},
        {"(c0)&(C0>r0)", "持續多且收盤在導航價之上", "持续多且收盘在导航价之上"},
        {"(V0>V1)&(Y0>n2)", "量增且漲幅超過2%", "量增且涨幅超过2%"},
        {"(f0)|(D0)", "今日有底部或超跌", "今日有底部或超跌"},
        {"(P0>Q0)&(R0>n0)", "庫存能量轉強", "库存能量转强"},
        {"(C0<d0)&(p0)", "持續空且收在決策價之下", "持续空且收在决策价之下"},
    };
    QByteArray payload;
    // Big5 takes the traditional text and any other code page takes the simplified one. Each item
    // is the condition, a space, the encoded text and ';'.
    for (const Reference& r : references)
        payload += QByteArray(r.condition) + ' '
                   + encodeCodePage(QString::fromUtf8(codePage == CodePage::Big5 ? r.traditional : r.simplified),
                                    codePage)
                   + ';';
    return payload;
}

} // namespace qdx
