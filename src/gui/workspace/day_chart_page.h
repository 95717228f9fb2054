#pragma once
// The day page's chart in a workspace window: C_K_CHART, its renderer and
// the chart view, fed by the window's router. A new instrument empties the
// chart and asks the server for its day bars (or reads the day cache when
// offline); pushing the cursor past the oldest bar asks for older days; the
// cache is written after the payloads that ask for it and when the page goes,
// in save-data mode.
#include "core/charts/day_chart_model.h"
#include "core/config/clock.h"
#include "core/config/region.h"
#include "gui/charts/day_chart_renderer.h"
#include "gui/workspace/workspace_page.h"

#include <QString>
#include <QWidget>

namespace qdx {

class ChartView;
class RequestSink;
class StockTable;

class DayChartPage final : public QWidget, public WorkspacePage, private ChartRenderer {
    Q_OBJECT
public:
    // table: looks up the instruments the payloads name; it outlives the page.
    DayChartPage(Region region, const StockTable* table, RequestSink& requests,
                 const Clock& clock = SystemClock::instance(), QWidget* parent = nullptr);
    ~DayChartPage() override;

    // Where the day cache lives; saveData writes it, offline reads it
    // instead of asking the server.
    void setCacheMode(const QString& workDir, bool saveData, bool offline);

    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override;
    void setCurrentStock(const STOCK_NAME& stock) override;

    C_K_CHART& chart() { return chart_; }
    ChartView& view() { return *view_; }
    int barsPainted() const { return renderer_.barsPainted(); }
    int cacheWrites() const { return cacheWrites_; }

Q_SIGNALS:
    // The base picture was painted again with this many bars drawn.
    void painted(int bars);

private:
    void render(QImage& image) override;
    void saveCache();

    Region region_;
    const StockTable* table_;
    bool held_ = false;   // the series holds the instrument's bars (a full load or its cache)
    RequestSink& requests_;
    C_K_CHART chart_;
    DayChartRenderer renderer_;
    ChartView* view_;
    STOCK_NAME stock_;
    bool hasStock_ = false;
    QString workDir_;
    bool saveData_ = false;
    bool offline_ = false;
    int cacheWrites_ = 0;
    int lastLogged_ = -1;
};

} // namespace qdx
