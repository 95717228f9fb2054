#pragma once
// The flash chart in a workspace window: C_TRANSACTION_LIST, its renderer and
// the chart view, fed with the transaction replies by the window's router. A
// new instrument empties the chart and asks the server for its latest 500
// transactions; moving the selection onto rows not loaded yet asks for older
// pages of 100. The strategy block of the window and instrument drives the
// simulation; trade cues of live transactions are handed on as a signal.
#include "core/flash/flash_chart_model.h"
#include "core/config/region.h"
#include "gui/charts/flash_chart_renderer.h"
#include "gui/workspace/workspace_page.h"

#include <QWidget>

namespace qdx {

class ChartView;
class RequestSink;

class FlashChartPage final : public QWidget, public WorkspacePage, private ChartRenderer {
    Q_OBJECT
public:
    FlashChartPage(Region region, RequestSink& requests, QWidget* parent = nullptr);

    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override;
    void setCurrentStock(const STOCK_NAME& stock) override;

    // The strategy block the simulation follows; the chart runs it again.
    void setStrategy(const DECITION_SETUP& setup);
    // Where the window keeps its blocks: each new instrument's block is read
    // from there (the creation values when none is stored).
    void setStrategyStore(const QString& appKey, int windowTag);

    C_TRANSACTION_LIST& chart() { return chart_; }
    ChartView& view() { return *view_; }
    FlashChartRenderer& renderer() { return renderer_; }
    int transactionsPainted() const { return renderer_.transactionsPainted(); }

Q_SIGNALS:
    void painted(int transactions);
    // A live transaction raised an order cue ("自動下單，...").
    void tradeCue(const QString& text);

private:
    void render(QImage& image) override;

    Region region_;
    RequestSink& requests_;
    C_TRANSACTION_LIST chart_;
    FlashChartRenderer renderer_;
    ChartView* view_;
    STOCK_NAME stock_;
    bool hasStock_ = false;
    int lastLogged_ = -1;
    QString appKey_;
    int windowTag_ = -1;
};

} // namespace qdx
