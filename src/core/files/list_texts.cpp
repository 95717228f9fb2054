/*
 * Holds every list title and state text as a traditional and simplified pair, and returns the one
 * that textFor selects for the current text mode. The numbered texts share one lookup, pickText.
 * It maps a number to a table row by subtracting the table's first number.
 */
#include "core/files/list_texts.h"

#include "core/text/text_mode.h"

#include <array>

namespace qdx {

namespace {

struct TextPair {
    const char* traditional;
    const char* simplified;
};

template <size_t N>
QString pickText(const std::array<TextPair, N>& table, int number, int first)
{
    const int i = number - first;
    // Out-of-range numbers and the null row give an empty string. For example,
    // conditionStateText(11) reaches index 10, the null row, and strengthStateText(0) gives index
    // -1.
    if (i < 0 || i >= static_cast<int>(N) || !table[static_cast<size_t>(i)].traditional)
        return {};
    return textFor(table[static_cast<size_t>(i)].traditional, table[static_cast<size_t>(i)].simplified);
}

constexpr std::array<TextPair, 8> kEnergyColumns = {{
    {"股票代號", "股票代号"}, {"股票名稱", "股票名称"}, {"排名", "排名"}, {"力道能量", "力道能量"},
    {"散戶", "散户"}, {"實戶", "实户"}, {"大戶", "大户"}, {"主力", "主力"},
}};

constexpr std::array<TextPair, 4> kStrengthStates = {{
    {"可能弱勢", "可能弱势"}, {"    弱勢", "    弱势"}, {"可能強勢", "可能强势"}, {"    強勢", "    强势"},
}};

constexpr std::array<TextPair, 6> kPickStates = {{
    {"關注頭部", "关注头部"}, {"可能超漲", "可能超涨"}, {"關注底部", "关注底部"},
    {"可能超跌", "可能超跌"}, {"持續多方", "继续持仓"}, {"持續空方", "继续空仓"},
}};

// Number 11 has no text: ';' ends a stock-state record, so it cannot occur.
constexpr std::array<TextPair, 13> kConditionStates = {{
    {"參考買進", "参考买进"}, {"參考賣出", "参考卖出"}, {"可能頭部", "可能头部"},
    {"可能底部", "可能底部"}, {"可能超漲", "可能超涨"}, {"可能超跌", "可能超跌"},
    {"可能有效買", "可能有效买"}, {"可能有效賣", "可能有效卖"}, {"可能(中空)短多", "可能(中空)短多"},
    {"可能(中多)短空", "可能(中多)短空"}, {nullptr, nullptr}, {"可能(中多)短多", "可能(中多)短多"},
    {"可能(中空)短空", "可能(中空)短空"},
}};

} // namespace

// Column numbers start at 0, unlike the state tables, which start at 1.
QString energyColumnTitle(int column) { return pickText(kEnergyColumns, column, 0); }

QString energyRankingTitle(bool realTime)
{
    return realTime ? textFor("即時-力道能量前(後)30名排行", "即时-力道能量前(后)30名排行")
                    : textFor("近日-力道能量前(後)30名排行", "近日-力道能量前(后)30名排行");
}

QString buyListTitle() { return textFor("參考買進各股", "参考买进各股"); }
QString sellListTitle() { return textFor("參考賣出各股", "参考卖出各股"); }

QString gainRankingTitle(bool byRatio)
{
    return byRatio ? textFor("獲利(比率)排名列表(100名)", "获利(比率)排名列表(100名)")
                   : textFor("獲利(金額)排名列表(100名)", "获利(金额)排名列表(100名)");
}

// Example: marker 4 is index 3 of the strength table, and marker 5 is out of range and gives an
// empty string.
QString strengthStateText(int marker) { return pickText(kStrengthStates, marker, 1); }
QString pickStateText(int marker) { return pickText(kPickStates, marker, 1); }
// State 12 maps to index 11, past the missing 11, so the null row keeps the later numbers aligned.
QString conditionStateText(int state) { return pickText(kConditionStates, state, 1); }

QString conditionSearchTitle() { return textFor("智能選股", "智能选股"); }

QString conditionSearchEmptyText()
{
    return textFor("抱歉，沒有任何股符合您設定的智能選股。", "抱歉，没有任何股符合您设定的智能选股。");
}

} // namespace qdx
