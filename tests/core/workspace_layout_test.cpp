// The workspace window's layout from its client size: the font rule, the
// column of the stock name list on either side, whole list rows, and the
// page control taking the width when the list is hidden.
#include "core/workspace/workspace_layout.h"

#include <gtest/gtest.h>

using namespace qdx;

TEST(WorkspaceLayout, FontSizeFollowsTheClientSize)
{
    struct Case {
        QSize size;
        bool board;
        int font;
    };
    const Case cases[] = {
        {{1180, 590}, false, 16},
        {{1180, 590}, true, 29},
        {{0, 0}, false, 1},
        {{-50, -50}, false, 1},
        {{1920, 1080}, false, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        EXPECT_EQ(workspaceFontSize(c.size, c.board), c.font);
    }
}

TEST(WorkspaceLayout, ColumnOnEitherSideWithWholeRows)
{
    WorkspaceLayoutInput in;
    in.client = QSize(1000, 600);
    in.toolBarHeight = 30;
    in.rowHeight = 17;
    in.listWidth = 180;
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right);
        in.listRight = right;
        const WorkspaceLayout out = computeWorkspaceLayout(in);
        EXPECT_EQ(out.toolBar, QRect(0, 0, 1000, 30));
        EXPECT_EQ(out.header.top(), 30);
        EXPECT_EQ(out.header.height(), 17);
        EXPECT_EQ(out.smallTick.height(), 600 * 186 / 600);
        EXPECT_EQ(out.smallTick.bottom(), 599);
        EXPECT_EQ(out.list.height() % 17, 0);
        EXPECT_LE(out.list.bottom(), out.smallTick.top() - 1);
        EXPECT_EQ(out.pages, QRect(right ? 0 : 180, 30, 820, 570));
        EXPECT_EQ(out.list.left(), right ? 820 : 0);
        EXPECT_FALSE(out.pages.intersects(out.list));
    }
}

TEST(WorkspaceLayout, HiddenPartsGiveTheirSpaceBack)
{
    WorkspaceLayoutInput in;
    in.client = QSize(800, 500);
    in.toolBarHeight = 24;
    in.listWidth = 150;
    in.stopButtonHeight = 18;

    in.smallTickShown = false;
    WorkspaceLayout out = computeWorkspaceLayout(in);
    EXPECT_EQ(out.smallTick.height(), 18);   // only its stop button

    in.memberPanelShown = true;
    out = computeWorkspaceLayout(in);
    EXPECT_EQ(out.memberPanel.top(), out.list.bottom() + 1);
    EXPECT_EQ(out.memberPanel.bottom(), out.smallTick.top() - 1);

    in.listShown = false;
    out = computeWorkspaceLayout(in);
    EXPECT_EQ(out.pages, QRect(0, 24, 800, 476));
    EXPECT_TRUE(out.list.isNull());

    // A display board without a tool bar starts its pages under the board's
    // message panel.
    in.toolBarHeight = 0;
    in.displayBoard = true;
    in.autoQuoteHeight = 40;
    out = computeWorkspaceLayout(in);
    EXPECT_EQ(out.pages, QRect(0, 35, 800, 465));
}

TEST(WorkspaceLayout, TinyClientGivesNoNegativeSizes)
{
    WorkspaceLayoutInput in;
    in.client = QSize(50, 20);
    in.toolBarHeight = 30;
    in.listWidth = 180;
    const WorkspaceLayout out = computeWorkspaceLayout(in);
    for (const QRect& r : {out.toolBar, out.header, out.list, out.smallTick, out.pages}) {
        EXPECT_GE(r.width(), 0);
        EXPECT_GE(r.height(), 0);
    }
}
