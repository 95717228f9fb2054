#pragma once
// A two-grid list window: the upper grid (strong or positive entries) above
// the lower grid (weak or negative ones). Counted lists hide a grid that
// keeps no stock.
#include "core/lists/two_grid_list.h"
#include "gui/lists/list_tool_window.h"

namespace qdx {

class TOKBottomDlgEnergy final : public ListToolWindow {
    Q_OBJECT
public:
    TOKBottomDlgEnergy(TwoGridList list, Region region, QWidget* parent = nullptr);

    TwoGridList list() const { return list_; }
    // Replaces both grids, the caption and which grids show.
    void showContent(const TwoGridContent& content);
    const TwoGridContent& content() const { return content_; }
    // Fits the columns to their titles and the window to the columns.
    void fitColumns();

    ListGridView* upperGrid() const { return upper_; }
    ListGridView* lowerGrid() const { return lower_; }

private:
    TwoGridList list_;
    TwoGridContent content_;
    ListGridView* upper_;
    ListGridView* lower_;
};

} // namespace qdx
