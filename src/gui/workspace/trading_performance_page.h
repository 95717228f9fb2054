#pragma once
// The trading page's performance table in a workspace window (F8): its own
// day series, fed by the day payloads the router gives the page, a combo of
// the six calculation methods, a title with the instrument, and the grid.
// Picking a method recalculates from the series already held and stores the
// choice; it never asks the server again. The day cache is only read here
// (offline); the day chart is the one that writes it.
#include "core/config/region.h"
#include "core/performance/trading_table.h"
#include "gui/workspace/workspace_page.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace qdx {

class RequestSink;
class StockTable;
class TextListWindow;
class TradingItemModel;
class TradingTableView;

class TradingPerformancePage final : public QWidget, public WorkspacePage {
    Q_OBJECT
public:
    // appKey: where the method is stored (empty: not stored). table: looks
    // up the instruments of the cache file; it outlives the page.
    TradingPerformancePage(Region region, const StockTable* table, RequestSink& requests,
                           const QString& appKey, QWidget* parent = nullptr);
    ~TradingPerformancePage() override;

    // offline reads the day cache instead of asking the server.
    void setCacheMode(const QString& workDir, bool offline);

    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override;
    void setCurrentStock(const STOCK_NAME& stock) override;

    const TradingTable& table() const { return table_; }
    TradingTableView& grid() { return *grid_; }
    QComboBox& methodBox() { return *method_; }
    QLabel& titleLabel() { return *title_; }

    // The decision-day performance list of the page's series, in the list
    // window (created on first use, owned by the page).
    void showDecisionDayList();
    TextListWindow* decisionDayWindow() const { return listWindow_; }

Q_SIGNALS:
    // The table was rebuilt or recalculated.
    void tableChanged();

private:
    void methodPicked(int index);
    void refresh();

    Region region_;
    const StockTable* stockTable_;
    RequestSink& requests_;
    QString appKey_;
    QString workDir_;
    bool offline_ = false;
    STOCK_NAME stock_;
    TradingTable table_;
    TradingItemModel* model_;
    TradingTableView* grid_;
    QComboBox* method_;
    QLabel* caption_;
    QLabel* title_;
    QPushButton* listButton_;
    TextListWindow* listWindow_ = nullptr;
};

} // namespace qdx
