/*
 * Holds the menu bar as two constant tables. The first lists the menus in order with captions in
 * traditional and simplified script. The second lists the items, each with its action, parent
 * menu, both captions and a checkable flag. Lookups scan the tables linearly, and the caption
 * functions choose the script through textFor. Item visibility first applies the parent menu's
 * rule, then rules for single actions based on config.futuresSpot() and the region.
 */
#include "core/shell/menu_table.h"

#include "core/text/text_mode.h"

#include <algorithm>
#include <array>

namespace qdx {

namespace {

// The '&' in a caption marks the next letter as the menu's keyboard mnemonic in Qt. Some menus use
// the same text in both scripts.
constexpr std::array kMenus{
    MenuEntry{MenuId::Main, "主功能 &MainMenu", "主功能 &MainMenu"},
    MenuEntry{MenuId::Energy, "力道能量 &Energy", "力道能量 &Energy"},
    MenuEntry{MenuId::Pick, "選股 &Pick", "选股 &Pick"},
    MenuEntry{MenuId::List, "狀態表列 &List", "状态表列 &List"},
    MenuEntry{MenuId::GainList, "獲利排名 &GainList", "获利排名 &GainList"},
    MenuEntry{MenuId::Setup, "設置 &Setup", "设置 &Setup"},
    MenuEntry{MenuId::Windows, "視窗 &Windows", "视窗 &Windows"},
    MenuEntry{MenuId::Help, "說明 &Help", "说明 &Help"},
};

using A = MenuAction;
using M = MenuId;

// Rows with nullptr captions are separators. A trailing true marks a checkable item; when it is
// omitted the item is not checkable.
constexpr std::array kItems{
    MenuItemEntry{A::New, M::Main, "新建功能視窗 &New", "新建功能视窗 &New"},
    MenuItemEntry{A::RestorePosition, M::Main, "股票表列視窗位置還原 Restore&Position", "股票表列视窗位置还原 Restore&Position"},
    MenuItemEntry{A::SaveInfo, M::Main, "開啟離線查看功能 &SaveInfo", "开启离线查看功能 &SaveInfo", true},
    MenuItemEntry{A::MultiMonitor, M::Main, "開啟多屏幕操作功能 &MultiMonitor", "开启多屏幕操作功能 &MultiMonitor", true},
    MenuItemEntry{A::PrintScreen, M::Main, "列印目前視窗 Print S&creen", "列印目前视窗 Print S&creen"},
    MenuItemEntry{A::Relink, M::Main, "重新連線 &Relink", "重新连线 &Relink"},
    MenuItemEntry{A::Update, M::Main, "程式更新換版 &Update", "程式更新换版 &Update"},
    MenuItemEntry{A::Quit, M::Main, "離開 &Quit", "离开 &Quit"},
    MenuItemEntry{A::DayEnergy, M::Energy, "近日力道能量 &DayEnergy", "近日力道能量 &DayEnergy"},
    MenuItemEntry{A::RealEnergy, M::Energy, "即時力道能量 &RealEnergy", "即时力道能量 &RealEnergy"},
    MenuItemEntry{A::EndPickStock, M::Pick, "日線盤後參考選股 &EndPickStock", "日线盘后参考选股 &EndPickStock"},
    MenuItemEntry{A::RealPickStock, M::Pick, "日線即時參考選股 &RealPickStock", "日线即时参考选股 &RealPickStock"},
    MenuItemEntry{A::BsPickStock, M::Pick, "即時參考強弱勢股 &BS_PickStock", "即时参考强弱势股 &BS_PickStock"},
    MenuItemEntry{A::PickSeparator, M::Pick, nullptr, nullptr},
    MenuItemEntry{A::MainEnergySort, M::Pick, "參考近日主力量能比排名 &MainEnergy  plus sort", "参考近日主力量能比排名 &MainEnergy  plus sort"},
    MenuItemEntry{A::UserDefinePick, M::Pick, "條件式選股表列 &User define pickstock", "条件式选股表列 &User define pickstock"},
    MenuItemEntry{A::BuyList, M::List, "參考買進 &BuyList", "参考买进 &BuyList"},
    MenuItemEntry{A::SellList, M::List, "參考賣出 &SellList", "参考卖出 &SellList"},
    MenuItemEntry{A::HeadFundusList, M::List, "參考可能頭部底部 &HeadFundus List", "参考可能头部底部 &HeadFundus List"},
    MenuItemEntry{A::OverUpDownList, M::List, "參考可能超漲超跌 &OverUpDown List", "参考可能超涨超跌 &OverUpDown List"},
    MenuItemEntry{A::LastedBuySellList, M::List, "參考持續多(空)方列表 &Lasted BuySellList", "参考持续多(空)方列表 &Lasted BuySellList"},
    MenuItemEntry{A::ListSeparator, M::List, nullptr, nullptr},
    MenuItemEntry{A::EnergyRatio3Days, M::List, "參考近3日主力，大戶量能比 &3 days energy ratio ", "参考近3日主力，大户量能比 &3 days energy ratio "},
    MenuItemEntry{A::EnergyRatio6Days, M::List, "參考近6日主力，大戶量能比 &6 days energy ratio ", "参考近6日主力，大户量能比 &6 days energy ratio "},
    MenuItemEntry{A::GainMoney, M::GainList, "獲利金額 &MoneyList", "获利金额 &MoneyList"},
    MenuItemEntry{A::GainPercent, M::GainList, "獲利比率 &PercentList", "获利比率 &PercentList"},
    MenuItemEntry{A::UserStock, M::Setup, "自選股管理 &UserStock", "自选股管理 &UserStock"},
    MenuItemEntry{A::WarningStock, M::Setup, "決策警示 &WarningStock", "决策警示 &WarningStock"},
    MenuItemEntry{A::Graphics, M::Setup, "圖形設置 &Graphics ", "图形设置 &Graphics "},
    MenuItemEntry{A::Quote, M::Setup, "報價項目設置 &Quote", "报价项目设置 &Quote"},
    MenuItemEntry{A::Other, M::Setup, "其他設置 &Other", "其他设置 &Other"},
    MenuItemEntry{A::SearchStock, M::Setup, "智能選股設置 S&erchStock", "智能选股设置 S&erchStock"},
    MenuItemEntry{A::ExternalRun, M::Setup, "外部程式設定(下單) &External Run", "外部程式设定(下单) &External Run"},
    MenuItemEntry{A::StockNameRight, M::Setup, "股名表右邊顯示 StockName &Right", "股名表右边显示 StockName &Right", true},
    MenuItemEntry{A::HideToolsBar, M::Setup, "隱藏工具列 Hide &Tools Bar", "隐藏工具列 Hide &Tools Bar", true},
    MenuItemEntry{A::HideFuncBar, M::Setup, "隱藏功能列 Hide &Func Bar", "隐藏功能列 Hide &Func Bar", true},
    MenuItemEntry{A::SingleClick, M::Setup, "啟動單擊模式 Use &Single Click", "启动单击模式 Use &Single Click", true},
    MenuItemEntry{A::StockNameQuote, M::Setup, "股名表顯示簡易報價 StockName &Quote", "股名表显示简易报价 StockName &Quote", true},
    MenuItemEntry{A::WindowStandard, M::Windows, "標準 &Standard", "标准 &Standard"},
    MenuItemEntry{A::WindowHoriz, M::Windows, "水平並列 &Horiz", "水平并列 &Horiz"},
    MenuItemEntry{A::WindowVertical, M::Windows, "垂直並列 &Vertical", "垂直并列 &Vertical"},
    MenuItemEntry{A::WindowCascade, M::Windows, "疊層 &Cascade", "叠层 &Cascade"},
    MenuItemEntry{A::FuturesSynthesis, M::Windows, "期指綜合係數圖表 &Futures synthesis", "期指综合系数图表 &Futures synthesis"},
    MenuItemEntry{A::WeightIndexTop, M::Windows, "大盤多空趨勢圖上層顯示 Weight Index &Top", "大盘多空趋势图上层显示 Weight Index &Top", true},
    MenuItemEntry{A::WeightIndexClose, M::Windows, "關閉大盤多空趨勢圖 Close &Weight Index", "关闭大盘多空趋势图 Close &Weight Index", true},
    MenuItemEntry{A::UserHelp, M::Help, "操作說明 &UserHelp", "操作说明 &UserHelp"},
    MenuItemEntry{A::About, M::Help, "關於... &About...", "关于... &About..."},
    MenuItemEntry{A::Contract, M::Help, "同意書 &Contract", "同意书 &Contract"},
};

} // namespace

// The spans view static arrays and stay valid for the whole run.
std::span<const MenuEntry> menuTable() { return kMenus; }
std::span<const MenuItemEntry> menuItemTable() { return kItems; }

const MenuItemEntry& menuItem(MenuAction action)
{
    const auto it = std::find_if(kItems.begin(), kItems.end(),
                                 [action](const MenuItemEntry& e) { return e.action == action; });
    // Every MenuAction value needs a row in kItems before it is looked up, because a missing row
    // would make this dereference the end iterator.
    return *it;   // every action has exactly one row
}

QString menuCaption(MenuId id)
{
    // An id with no row gives an empty caption.
    for (const MenuEntry& e : kMenus) {
        if (e.id == id)
            return textFor(e.traditional, e.simplified);
    }
    return {};
}

QString menuItemCaption(MenuAction action)
{
    const MenuItemEntry& e = menuItem(action);
    // A separator row has no caption and gives an empty string.
    return e.traditional ? textFor(e.traditional, e.simplified) : QString();
}

bool menuVisible(MenuId id, const AppConfig& config)
{
    // The futures-spot edition hides four menus (Energy, Pick, List and GainList), and the China
    // region hides Energy as well.
    if (config.futuresSpot()
        && (id == MenuId::Energy || id == MenuId::Pick || id == MenuId::List
            || id == MenuId::GainList))
        return false;
    if (config.region == Region::China && id == MenuId::Energy)
        return false;
    return true;
}

bool menuItemVisible(MenuAction action, const AppConfig& config)
{
    // An item is hidden whenever its menu is, e.g. DayEnergy in the China region is hidden through
    // Energy before its own case is reached.
    if (!menuVisible(menuItem(action).menu, config))
        return false;
    switch (action) {
    // Filled by the server's help items instead.
    case A::UserHelp:
    case A::About:
    case A::Contract:
        // These three are hidden for every region and edition.
        return false;
    case A::WeightIndexTop:
    case A::WeightIndexClose:
        // In the futures-spot edition the Windows menu stays, but these two checkable items are
        // hidden.
        return !config.futuresSpot();
    case A::MainEnergySort:
    case A::RealPickStock:
    case A::PickSeparator:
    case A::ListSeparator:
    case A::EnergyRatio3Days:
    case A::EnergyRatio6Days:
    case A::FuturesSynthesis:
        // In the China region these items are hidden, including the two separators.
        return config.region != Region::China;
    default:
        // Any other item is shown whenever its menu is.
        return true;
    }
}

} // namespace qdx
