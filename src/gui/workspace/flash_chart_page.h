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
#include "gui/dialogs/decision_setup_dialog.h"
#include "gui/workspace/workspace_page.h"

#include <QWidget>

namespace qdx {

class ChartView;
class Prompter;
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

    // The strategy dialog for the instrument on show, created on first use;
    // the chart runs the simulation it asks for and stores what it saves.
    // Its history ranking goes to the service the access names.
    void openDecisionSetup();
    TFormDecisionSetup* decisionSetup() const { return decisionSetup_; }
    void setRankingServiceAccess(RankingServiceAccess access);
    void setPrompter(Prompter& prompter) { prompter_ = &prompter; }

    C_TRANSACTION_LIST& chart() { return chart_; }
    ChartView& view() { return *view_; }
    FlashChartRenderer& renderer() { return renderer_; }
    int transactionsPainted() const { return renderer_.transactionsPainted(); }

Q_SIGNALS:
    void painted(int transactions);
    // A live transaction raised an order cue ("自動下單，...").
    void tradeCue(const QString& text);
    // A pop-up text of the strategy dialog.
    void notice(const QString& text);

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
    Prompter* prompter_ = nullptr;
    RankingServiceAccess rankingAccess_;
    TFormDecisionSetup* decisionSetup_ = nullptr;
};

} // namespace qdx
