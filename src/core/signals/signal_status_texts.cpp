/*
 * Maps day display codes and minute state codes to hover-panel wording by linear lookup in two
 * constant tables. Each entry carries a Traditional and a Simplified twin, and pick chooses
 * between them by region. Day entries also carry the mark colour. The line builders add a status
 * label and return empty when the lookup finds nothing, so callers can test for emptiness.
 * Breakout lines are built separately around a formatted level, and minuteWordingFor picks margin
 * or futures wording from the instrument's kind and market.
 */
#include "core/signals/signal_status_texts.h"

#include "core/bars/bar_math.h"
#include "core/market/stock_kind.h"

#include <charconv>
#include <cmath>

namespace qdx {

namespace {

struct Twin {
    const char* traditional;
    const char* simplified;
};

QString pick(const Twin& twin, Region region)
{
    // Taiwan gets the Traditional text; every other region gets the Simplified one.
    return QString::fromUtf8(region == Region::Taiwan ? twin.traditional : twin.simplified);
}

constexpr uint32_t kFuchsia = 0x00FF00FF;
constexpr uint32_t kBlue = 0x00FF0000;

struct DayStatus {
    char code;
    Twin text;
    uint32_t colour;
};

// 'A' shares its wording and colour with 'B', and 'P' with 'S', so a promoted bar reads the same
// as its reference signal.
constexpr DayStatus kDayStatuses[] = {
    {'A', {"參考多開", "参考多开"}, kFuchsia},
    {'B', {"參考多開", "参考多开"}, kFuchsia},
    {'S', {"參考空開", "参考空开"}, kBlue},
    {'P', {"參考空開", "参考空开"}, kBlue},
    {'b', {"參考追加多開", "参考酌情多开"}, kFuchsia},
    {'s', {"參考追加空開", "参考酌情空开"}, kBlue},
    {'H', {"小心頭部", "关注小心头部"}, kBlue},
    {'F', {"可能底部", "关注可能底部"}, kFuchsia},
    {'U', {"超漲,小心頭部", "超涨,关注小心头部"}, kBlue},
    {'D', {"超跌,可能底部", "超跌,关注可能底部"}, kFuchsia},
};

// The first match wins; nullptr lets callers return an empty text or colour 0.
const DayStatus* dayStatus(char display)
{
    for (const DayStatus& status : kDayStatuses)
        if (status.code == display)
            return &status;
    return nullptr;
}

struct MinuteStatus {
    const char* code;
    Twin margin;
    Twin futures;
};

// Codes are compared as whole byte strings, so a prefix such as "L" or a longer code such as "LSX"
// matches no entry.
constexpr MinuteStatus kMinuteStatuses[] = {
    {"B", {"參考買入或融資", "参考买入或融资"}, {"　參考多開　　", "　参考多开　　"}},
    {"S", {"參考賣出或融券", "参考卖出或融券"}, {"　參考空開　　", "　参考空开　　"}},
    {"LS", {"融資賣出（停損）", "融资卖出（停损）"}, {"多平（停損）　", "多平（停损）　"}},
    {"PS", {"融資賣出（停利）", "融资卖出（停利）"}, {"多平（停利）　", "多平（停利）　"}},
    {"LB", {"融券回補（停損）", "融券回补（停损）"}, {"空平（停損）　", "空平（停损）　"}},
    {"PB", {"融券回補（停利）", "融券回补（停利）"}, {"空平（停利）　", "空平（停利）　"}},
    {"LSS", {"融資賣出（停損）並融券", "融资卖出（停损）并融券"}, {"多平（停損）　並空開", "多平（停损）　并空开"}},
    {"PSS", {"融資賣出（停利）並融券", "融资卖出（停利）并融券"}, {"多平（停利）　並空開", "多平（停利）　并空开"}},
    {"LBB", {"融券回補（停損）並融資", "融券回补（停损）并融资"}, {"空平（停損）　並多開", "空平（停损）　并多开"}},
    {"PBB", {"融券回補（停利）並融資", "融券回补（停利）并融资"}, {"空平（停利）　並多開", "空平（停利）　并多开"}},
};

} // namespace

QString dayStatusText(char display, Region region)
{
    const DayStatus* status = dayStatus(display);
    return status ? pick(status->text, region) : QString();
}

QString dayStatusLine(char display, Region region)
{
    const QString text = dayStatusText(display, region);
    if (text.isEmpty())
        return {};
    return pick({"狀態:", "状态:"}, region) + text;
}

QString dayBreakoutLine(char display, Region region, int decimals, double level)
{
    Twin ending;
    // Only 'U' and 'D' have a breakout line; the same code chooses both the lead text and the
    // ending.
    if (display == 'U')
        ending = {"可能回檔", "可能回档"};
    else if (display == 'D')
        ending = {"可能反彈", "可能反弹"};
    else
        return {};
    // The level with exactly the price decimals, independent of the C locale;
    // the buffer holds any finite double.
    char number[400];
    // A non-finite level prints as 0 with the chosen decimals, e.g. level 106.6 with 2 decimals
    // gives 106.60. On a conversion error the number is left out, but the line is still built.
    const auto written = std::to_chars(number, number + sizeof number, std::isfinite(level) ? level : 0.0,
                                       std::chars_format::fixed, clampDecimals(decimals));
    const qsizetype length = written.ec == std::errc() ? written.ptr - number : 0;
    const QString lead = QString::fromUtf8(display == 'U' ? "突破" : "跌破");
    return lead + QString::fromLatin1(number, length) + pick(ending, region);
}

uint32_t dayStatusColour(char display)
{
    const DayStatus* status = dayStatus(display);
    return status ? status->colour : 0;
}

MinuteWording minuteWordingFor(const STOCK_NAME& stock)
{
    // Only Shanghai or Shenzhen kinds in market 1 use margin wording; the same kinds in any other
    // market get futures wording.
    const bool aShare = (stock.kind == kKindShanghai || stock.kind == kKindShenzhen) && stock.market == 1;
    return aShare ? MinuteWording::Margin : MinuteWording::Futures;
}

QString minuteStateText(QByteArrayView code, MinuteWording wording, Region region)
{
    // Each candidate is compared as a view over its NUL-terminated literal, without the
    // terminator.
    for (const MinuteStatus& status : kMinuteStatuses)
        if (code == QByteArrayView(status.code))
            return pick(wording == MinuteWording::Margin ? status.margin : status.futures, region);
    return {};
}

QString minuteStatusLine(QByteArrayView code, MinuteWording wording, Region region)
{
    const QString text = minuteStateText(code, wording, region);
    if (text.isEmpty())
        return {};
    // This label uses full-width punctuation, unlike the day label in dayStatusLine.
    return pick({"狀態：", "状态："}, region) + text;
}

} // namespace qdx
