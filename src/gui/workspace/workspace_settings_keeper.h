#pragma once
// Loads a workspace window's settings when the main window creates it and
// saves them when it closes: the switches through the tool bar, the minute
// counts, the small tick chart, the flash panel and chart, the instrument
// and page, and, for a window docked in the main window, its rectangle and
// state.
#include "core/workspace/workspace_settings.h"

#include <QObject>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

namespace qdx {

class StockTable;
class TFormClient;

class WorkspaceSettingsKeeper : public QObject {
    Q_OBJECT
public:
    // Saves when the window closes.
    WorkspaceSettingsKeeper(TFormClient& client, WorkspaceSettingsScope scope, const StockTable& table);

    // Applies everything but the rectangle; true when a page was stored (the
    // window then opens on it instead of jumping from the quote board).
    bool restore();
    // A docked window's rectangle inside the area, then its state: maximised
    // when stored so or when another docked window is not in the normal state.
    void restorePlacement(QMdiSubWindow& sub, QMdiArea& area);

    WorkspaceSettings capture() const;
    bool save();
    const WorkspaceSettings& loaded() const { return loaded_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormClient& client_;
    WorkspaceSettingsScope scope_;
    const StockTable& table_;
    WorkspaceSettings loaded_;
    // The last page before the performance page, whose code that page saves.
    int previousPage_ = -1;
    QRect normalRect_;
    QMdiSubWindow* sub_ = nullptr;
};

} // namespace qdx
