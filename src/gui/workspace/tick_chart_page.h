#pragma once
// The tick chart of a workspace window: C_TICK_CHART, its renderer and the
// chart view, fed by the window's router. The large chart follows the
// window's instrument; the small one shows that instrument in its lower half
// and the server's companion index in its upper half. A new instrument
// empties the chart and asks the server for its ticks (or reads the tick
// cache when offline); in save-data mode the cache is written after each
// replace and when the page goes. A 60 ms step fades the changed fields.
#include "core/charts/tick_chart_model.h"
#include "core/config/clock.h"
#include "core/config/region.h"
#include "gui/charts/tick_chart_renderer.h"
#include "gui/workspace/workspace_page.h"

#include <QString>
#include <QTimer>
#include <QWidget>

namespace qdx {

class ChartView;
class RequestSink;
class StockTable;

class TickChartPage final : public QWidget, public WorkspacePage, private ChartRenderer {
    Q_OBJECT
public:
    // table: looks up the instruments the replies name; it outlives the page.
    // windowTag: the window's tag, which a small chart's replies must carry.
    TickChartPage(bool small, Region region, const StockTable* table, RequestSink& requests, int windowTag,
                  const Clock& clock = SystemClock::instance(), QWidget* parent = nullptr);
    ~TickChartPage() override;

    void setCacheMode(const QString& workDir, bool saveData, bool offline);

    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override;
    void setCurrentStock(const STOCK_NAME& stock) override;

    C_TICK_CHART& chart() { return chart_; }
    ChartView& view() { return *view_; }
    int slotsPainted() const { return renderer_.slotsPainted(); }
    int cacheWrites() const { return cacheWrites_; }
    const QTimer& stepTimer() const { return step_; }

Q_SIGNALS:
    // The base picture was painted again with this many slots drawn.
    void painted(int slots);

private:
    void render(QImage& image) override;
    void saveCache();
    void step();

    bool small_;
    Region region_;
    const StockTable* table_;
    RequestSink& requests_;
    int windowTag_;
    C_TICK_CHART chart_;
    TickChartRenderer renderer_;
    ChartView* view_;
    QTimer step_;
    STOCK_NAME stock_;
    bool hasStock_ = false;
    QString workDir_;
    bool saveData_ = false;
    bool offline_ = false;
    int cacheWrites_ = 0;
    int lastLogged_ = -1;
};

} // namespace qdx
