/*
 * Supplies the captions and column titles of the list windows. Captions go through textFor with a
 * traditional and a simplified form. Column titles are chosen by byRegion from the Region passed
 * in, so those two choices are made separately. Every two-grid column list starts with the stock
 * code and name titles, and the blanks inside titles are padding that is kept exactly as given.
 */
#include "core/lists/list_window_kind.h"

#include "core/text/text_mode.h"

namespace qdx {

namespace {

QString byRegion(Region region, const char* taiwan, const char* china)
{
    // Any region other than China gets the traditional text.
    return QString::fromUtf8(region == Region::China ? china : taiwan);
}

QStringList codeAndName(Region region)
{
    return {byRegion(region, "股票代號", "股票代号"), byRegion(region, "股票名稱", "股票名称")};
}

QString stateTitle(Region region) { return byRegion(region, " 狀  態 ", " 状  态 "); }

} // namespace

QString twoGridTitle(TwoGridList list)
{
    switch (list) {
    case TwoGridList::EnergyDay: return textFor("近日-力道能量前(後)30名排行", "近日-力道能量前(後)30名排行");
    case TwoGridList::EnergyReal: return textFor("即時-力道能量前(後)30名排行", "即时-力道能量前(後)30名排行");
    case TwoGridList::SelectEnd: return textFor("日線盤後參考選股", "日线盘後参考选股");
    case TwoGridList::SelectReal: return textFor("日線即時參考選股", "日线即时参考选股");
    case TwoGridList::PickDecision: return textFor("即時參考買賣選股", "即时参考买卖选股");
    case TwoGridList::PickTopBottom: return textFor("即時參考可能底部,頭部表列", "即时参考关注底部,头部表列");
    case TwoGridList::PickOverBoughtSold: return textFor("即時參考超跌,超漲表列", "即时参考超跌,超涨表列");
    case TwoGridList::PickEnergy3Days:
        return textFor("參考主力，大戶能量比(近3日排名)", "参考主力，大户能量比(近3日排名)");
    case TwoGridList::PickEnergy6Days:
        return textFor("參考主力，大戶能量比(近6日排名)", "参考主力，大户能量比(近6日排名)");
    case TwoGridList::PickContinued: return textFor("參考可能持續多方(空方)表列", "参考可能继续持仓(空仓)表列");
    // UserPick has no fixed caption here, so an empty string is returned.
    case TwoGridList::UserPick: return {};
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

QStringList twoGridColumnTitles(TwoGridList list, Region region)
{
    QStringList titles = codeAndName(region);
    switch (list) {
    case TwoGridList::EnergyDay:
    case TwoGridList::EnergyReal:
        // Both energy lists add a rank, the energy figure and four columns for holder groups,
        // whose third column differs by region and not only in script.
        titles << QStringLiteral("  排名   ") << QStringLiteral("力道能量 ")
               << byRegion(region, "  散戶   ", "  散户   ") << byRegion(region, "  實戶   ", "  中户   ")
               << byRegion(region, "  大戶   ", "  大户   ") << QStringLiteral("  主力   ");
        break;
    case TwoGridList::PickDecision:
        // PickDecision adds a state column and two ratio columns.
        titles << stateTitle(region) << byRegion(region, "決策比率", "决策比率") << byRegion(region, "導航比率", "导航比率");
        break;
    case TwoGridList::PickEnergy3Days:
        // The two energy-ratio lists show both ratios, with the one they are ranked by first.
        titles << QStringLiteral("3日能量比") << QStringLiteral("6日能量比");
        break;
    case TwoGridList::PickEnergy6Days:
        titles << QStringLiteral("6日能量比") << QStringLiteral("3日能量比");
        break;
    // UserPick shows only the code and name.
    case TwoGridList::UserPick:
        break;
    // The other lists, such as SelectEnd and PickContinued, add a single state column.
    default:
        titles << stateTitle(region);
        break;
    }
    return titles;
}

QString singleGridTitle(SingleGridList list)
{
    switch (list) {
    case SingleGridList::BuyList: return textFor("參考買進各股", "参考买进各股");
    case SingleGridList::SellList: return textFor("參考賣出各股", "参考卖出各股");
    case SingleGridList::GainMoney: return textFor("獲利(金額)排名列表(100名)", "获利(金额)排名列表(100名)");
    case SingleGridList::GainPercent: return textFor("獲利(比率)排名列表(100名)", "获利(比率)排名列表(100名)");
    case SingleGridList::ConditionSearch: return textFor("智能選股", "智能选股");
    }
    return {};
}

bool singleGridCounted(SingleGridList list)
{
    // True for the buy, sell and condition search lists; the two gain rankings return false.
    return list == SingleGridList::BuyList || list == SingleGridList::SellList
           || list == SingleGridList::ConditionSearch;
}

QStringList singleGridColumnTitles(SingleGridList list, Region region)
{
    switch (list) {
    case SingleGridList::BuyList:
    case SingleGridList::SellList:
        // Buy and sell lists show open, high, low and close after the code and name; the last
        // three titles are the same in both regions.
        return {byRegion(region, "  代號", "  代号"), byRegion(region, "  名稱", "  名称"),
                byRegion(region, "   開", "   开"),  QStringLiteral("   高"), QStringLiteral("   低"),
                QStringLiteral("   收")};
    case SingleGridList::GainMoney:
    case SingleGridList::GainPercent:
        return {byRegion(region, "    代號    ", "    代号    "), byRegion(region, "    名稱    ", "    名称    "),
                byRegion(region, "  獲利金額  ", "  获利金额  "), byRegion(region, "  獲利比率  ", "  获利比率  ")};
    case SingleGridList::ConditionSearch:
        return {byRegion(region, "  代號  ", "  代号  "), byRegion(region, "  名稱  ", "  名称  "),
                byRegion(region, "      狀態      ", "      状态      ")};
    }
    return {};
}

QString countedCaption(const QString& base, int count)
{
    // Both forms are identical, so a base "X" with count 12 always gives "X [共有 12 ]".
    return textFor("%1 [共有 %2 ]", "%1 [共有 %2 ]").arg(base).arg(count);
}

QString listGridHint() { return textFor("雙擊反白列,加入自選股", "双击反白列,加入自选股"); }

// The & marks R as the Qt keyboard mnemonic of the caption.
QString listCloseCaption(Region region) { return byRegion(region, "關閉/回主頁(&R)", "关闭/回主页(&R)"); }

} // namespace qdx
