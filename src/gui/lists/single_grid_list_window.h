#pragma once
// A single-grid list window: the reference buy or sell list, a gain ranking
// or the condition search results. A refill keeps the selected row selected
// when the new list still has it.
#include "core/lists/single_grid_list.h"
#include "gui/lists/list_tool_window.h"

namespace qdx {

class TOKBottomDlgBSInfo final : public ListToolWindow {
    Q_OBJECT
public:
    TOKBottomDlgBSInfo(SingleGridList list, Region region, QWidget* parent = nullptr);

    SingleGridList list() const { return list_; }
    void showContent(const SingleGridContent& content);
    const SingleGridContent& content() const { return content_; }
    void fitColumns();
    ListGridView* grid() const { return grid_; }

private:
    SingleGridList list_;
    SingleGridContent content_;
    ListGridView* grid_;
};

} // namespace qdx
