// The main window's menu table: captions in both scripts and what region and
// edition hide.
#include "core/shell/menu_table.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace qdx;

namespace {
// Starts from the default config for the row's brand variant, then overrides only the region.
AppConfig configFor(VariantRow row, Region region)
{
    AppConfig config = defaultAppConfig(brandVariantFor(row), TextMode::Gb);
    config.region = region;
    return config;
}
} // namespace

TEST(MenuTable, EveryItemHasBothCaptionsAndOneRow)
{
    QSet<int> seen;
    for (const MenuItemEntry& item : menuItemTable()) {
        // Each action may appear only once in the table.
        EXPECT_FALSE(seen.contains(static_cast<int>(item.action)));
        seen.insert(static_cast<int>(item.action));
        // An item has both captions or neither.
        EXPECT_EQ(item.traditional == nullptr, item.simplified == nullptr);
        // The lookup has to return the table row itself, compared by address.
        EXPECT_EQ(&menuItem(item.action), &item);
    }
}

TEST(MenuTable, FuturesSpotEditionHidesListMenusAndTrendItems)
{
    const AppConfig fs = configFor(VariantRow::RBFuturesSpot, Region::Taiwan);
    // None of these whole menus is shown in the futures spot edition, but Setup still is.
    for (MenuId id : {MenuId::Energy, MenuId::Pick, MenuId::List, MenuId::GainList})
        EXPECT_FALSE(menuVisible(id, fs));
    EXPECT_TRUE(menuVisible(MenuId::Setup, fs));
    EXPECT_FALSE(menuItemVisible(MenuAction::WeightIndexTop, fs));
    EXPECT_FALSE(menuItemVisible(MenuAction::BuyList, fs));
    EXPECT_TRUE(menuItemVisible(MenuAction::New, fs));
}

TEST(MenuTable, ChinaRegionHidesItsItemsAndTaiwanShowsThem)
{
    const AppConfig china = configFor(VariantRow::RB, Region::China);
    const AppConfig taiwan = configFor(VariantRow::RB, Region::Taiwan);
    const MenuAction chinaHidden[] = {MenuAction::MainEnergySort, MenuAction::RealPickStock,
                                      MenuAction::PickSeparator, MenuAction::ListSeparator,
                                      MenuAction::EnergyRatio3Days, MenuAction::EnergyRatio6Days,
                                      MenuAction::FuturesSynthesis, MenuAction::DayEnergy};
    // Each of these is hidden for China and shown for Taiwan, with the same variant row used for
    // both.
    for (MenuAction a : chinaHidden) {
        SCOPED_TRACE(static_cast<int>(a));
        EXPECT_FALSE(menuItemVisible(a, china));
        EXPECT_TRUE(menuItemVisible(a, taiwan));
    }
    // Filled by the server instead, in every build.
    for (MenuAction a : {MenuAction::UserHelp, MenuAction::About, MenuAction::Contract})
        EXPECT_FALSE(menuItemVisible(a, taiwan));
}

TEST(MenuTable, CaptionsFollowTheScript)
{
    // The text mode is global, so it is saved and restored here. The checks are EXPECT rather than
    // ASSERT, so a failure still reaches the restore.
    const TextMode saved = currentTextMode();
    setCurrentTextMode(TextMode::Big5);
    EXPECT_EQ(menuItemCaption(MenuAction::SaveInfo), QString::fromUtf8("開啟離線查看功能 &SaveInfo"));
    setCurrentTextMode(TextMode::Gb);
    EXPECT_EQ(menuItemCaption(MenuAction::SaveInfo), QString::fromUtf8("开启离线查看功能 &SaveInfo"));
    // Menu captions follow the same text mode as item captions.
    EXPECT_EQ(menuCaption(MenuId::Windows), QString::fromUtf8("视窗 &Windows"));
    setCurrentTextMode(saved);
}
