// The page table of a workspace window: every function key and page code
// names one page, and every component has one home.
#include "core/workspace/function_page.h"

#include <gtest/gtest.h>

#include <set>

using namespace qdx;

TEST(FunctionPage, KeysAndCodesNameOnePageEach)
{
    std::set<FunctionPage> byKey;
    for (int key = 2; key <= 11; ++key) {
        SCOPED_TRACE(key);
        const std::optional<FunctionPage> page = pageForFunctionKey(key);
        ASSERT_TRUE(page);
        EXPECT_EQ(functionPageRow(*page).functionKey, key);
        byKey.insert(*page);
    }
    EXPECT_EQ(byKey.size(), std::size_t(kFunctionPageCount));
    EXPECT_FALSE(pageForFunctionKey(1));
    EXPECT_FALSE(pageForFunctionKey(12));

    // Codes 0..5 are the pages the back history and the page-change message
    // name; anything else changes nothing.
    const std::pair<int, FunctionPage> codes[] = {
        {0, FunctionPage::Day},          {1, FunctionPage::FirstMinute},
        {2, FunctionPage::SecondMinute}, {3, FunctionPage::Messages},
        {4, FunctionPage::Tick},         {5, FunctionPage::Quote},
    };
    for (const auto& [code, page] : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(pageForCode(code), page);
        EXPECT_EQ(functionPageRow(page).code, code);
    }
    EXPECT_FALSE(pageForCode(-1));
    EXPECT_FALSE(pageForCode(6));
}

TEST(FunctionPage, EveryPageComponentHasOneHomeAndTheWindowsOwnNone)
{
    int placements[kPageComponentCount] = {};
    for (const FunctionPageRow& row : functionPageTable())
        for (PageComponent component : row.components) {
            ++placements[int(component)];
            EXPECT_EQ(homePage(component), row.page);
        }
    for (int i = 0; i < kPageComponentCount; ++i) {
        SCOPED_TRACE(i);
        const auto component = PageComponent(i);
        const bool windows = component == PageComponent::SmallTickChart
                             || component == PageComponent::StockNameList;
        EXPECT_EQ(placements[i], windows ? 0 : 1);
    }
}
