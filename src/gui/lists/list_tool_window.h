#pragma once
// The frame shared by the ranking and pick list windows: a tool window owned
// by the main window, its grids stacked above a centred close button. It is
// created once and only refilled, shown and hidden afterwards.
#include "core/config/region.h"
#include "core/market/stock_name.h"

#include <QDialog>

class QPushButton;
class QVBoxLayout;

namespace qdx {

class ListGridView;

class ListToolWindow : public QDialog {
    Q_OBJECT
public:
    ListToolWindow(Region region, QWidget* parent);

    // Client width = the grids' fitted columns + 30, at least minimumWidth.
    void fitWidthTo(int columnsWidth);

Q_SIGNALS:
    // A row's kept stock, for the quick watch-list dialog.
    void stockOffered(const qdx::STOCK_NAME& stock);

protected:
    // Adds a grid above the button, sharing the height with the others.
    ListGridView* addGrid(const QString& objectName);

private:
    QVBoxLayout* grids_;
    QPushButton* close_;
};

} // namespace qdx
