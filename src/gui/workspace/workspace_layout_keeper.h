#pragma once
// Lays a workspace window out from its client size whenever it is resized
// or its small tick chart slides: the font of the stock name list, the side
// column's width (the width of the list's columns in that font) and the
// small tick chart's height.
#include "core/config/region.h"
#include "core/workspace/workspace_layout.h"

#include <QObject>

namespace qdx {

class TFormClient;

class WorkspaceLayoutKeeper : public QObject {
    Q_OBJECT
public:
    WorkspaceLayoutKeeper(TFormClient& client, Region region, bool displayBoard);

    void relayout();
    const WorkspaceLayout& layout() const { return layout_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormClient& client_;
    Region region_;
    bool displayBoard_;
    WorkspaceLayout layout_;
};

} // namespace qdx
