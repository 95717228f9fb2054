#pragma once
// The main window's menu as data: every menu and item with its caption in
// both scripts, and which of them the region and edition hide. The window
// builds its menu bar from this table; tests read it without a screen.
#include "core/config/app_config.h"

#include <QString>
#include <span>

namespace qdx {

enum class MenuId { Main, Energy, Pick, List, GainList, Setup, Windows, Help };

enum class MenuAction {
    New, RestorePosition, SaveInfo, MultiMonitor, PrintScreen, Relink, Update, Quit,
    DayEnergy, RealEnergy,
    EndPickStock, RealPickStock, BsPickStock, PickSeparator, MainEnergySort, UserDefinePick,
    BuyList, SellList, HeadFundusList, OverUpDownList, LastedBuySellList, ListSeparator,
    EnergyRatio3Days, EnergyRatio6Days,
    GainMoney, GainPercent,
    UserStock, WarningStock, Graphics, Quote, Other, SearchStock, ExternalRun,
    StockNameRight, HideToolsBar, HideFuncBar, SingleClick, StockNameQuote,
    WindowStandard, WindowHoriz, WindowVertical, WindowCascade, FuturesSynthesis,
    WeightIndexTop, WeightIndexClose,
    UserHelp, About, Contract,
};

struct MenuEntry {
    MenuId id;
    const char* traditional;
    const char* simplified;
};

struct MenuItemEntry {
    MenuAction action;
    MenuId menu;
    const char* traditional;   // nullptr for a separator
    const char* simplified;
    bool checkable = false;
};

std::span<const MenuEntry> menuTable();
std::span<const MenuItemEntry> menuItemTable();

const MenuItemEntry& menuItem(MenuAction action);
QString menuCaption(MenuId id);       // in the current script
QString menuItemCaption(MenuAction action);

// Whether the region and edition show a menu or an item. Items hidden here
// stay hidden for the whole run.
bool menuVisible(MenuId id, const AppConfig& config);
bool menuItemVisible(MenuAction action, const AppConfig& config);

} // namespace qdx
