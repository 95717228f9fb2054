#pragma once
// One minute page of a workspace window ("決策10分-F3" or "決策20分-F4"): the
// tool panel with the period buttons above the minute chart's view, fed by
// the window's router. While the page is active a new instrument or a new
// period empties the chart and asks the server for its minute bars (or reads
// the minute cache when offline); the live tails and the signal list keep it
// current. The manual-order notice leaves the page as a signal the main
// window turns into its signal pop-up.
#include "core/charts/minute_chart_interaction.h"
#include "core/config/region.h"
#include "core/workspace/function_page.h"
#include "gui/charts/minute_chart_renderer.h"
#include "gui/workspace/workspace_page.h"

#include <QString>
#include <QWidget>

class QButtonGroup;

namespace qdx {

class ChartView;
class RequestSink;
class StockTable;

class MinuteChartPage final : public QWidget, public WorkspacePage, private ChartRenderer {
    Q_OBJECT
public:
    // which: FirstMinuteChart or SecondMinuteChart; period: its minutes
    // (1..60, another value takes 1). table outlives the page.
    MinuteChartPage(PageComponent which, int period, Region region, const StockTable* table, RequestSink& requests,
                    QWidget* parent = nullptr);
    ~MinuteChartPage() override;

    PageComponent component() const { return which_; }
    int period() const { return chart_.model().period(); }
    // Another period: the chart empties and, while active, asks for bars.
    // A period outside 1..60 is refused.
    bool setPeriod(int minutes);

    void setCacheMode(const QString& workDir, bool saveData, bool offline);
    // The page is the window's active one; becoming active with an
    // instrument asks for its bars.
    void setActive(bool active);
    bool isActive() const { return active_; }

    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override;
    void setCurrentStock(const STOCK_NAME& stock) override;

    MinuteChartInteraction& chart() { return chart_; }
    ChartView& view() { return *view_; }
    QWidget& toolPanel() { return *toolPanel_; }
    int barsPainted() const { return renderer_.barsPainted(); }
    int requestsSent() const { return requestsSent_; }
    int cacheWrites() const { return cacheWrites_; }

Q_SIGNALS:
    // The base picture was painted again with this many bars drawn.
    void painted(int bars);
    // The page's minute count changed (a button, the minute menu, a setting).
    void periodChanged(int minutes);
    // One of the page's own count buttons was used.
    void periodChosen(int minutes);
    // The manual-order notice, once per bar; the main window shows it in
    // its signal pop-up.
    void manualOrderNotice(const QString& text);

private:
    void render(QImage& image) override;
    void requestBars();
    void saveCache();
    void syncButtons();

    PageComponent which_;
    Region region_;
    const StockTable* table_;
    bool held_ = false;   // the series holds the instrument's bars (a full load or its cache)
    RequestSink& requests_;
    MinuteChartInteraction chart_;
    MinuteChartRenderer renderer_;
    QWidget* toolPanel_;
    QButtonGroup* periodButtons_;
    ChartView* view_;
    STOCK_NAME stock_;
    bool hasStock_ = false;
    bool active_ = false;
    QString workDir_;
    bool saveData_ = false;
    bool offline_ = false;
    int requestsSent_ = 0;
    int cacheWrites_ = 0;
    int lastLogged_ = -1;
    bool tailLogged_ = false;
};

} // namespace qdx
