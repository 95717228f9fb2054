#include "gui/workspace/flash_chart_page.h"

#include "core/workspace/request_sink.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/chart_view.h"

#include <QVBoxLayout>

namespace qdx {

namespace {

// "1;kind;rawCode;index;count;": index -1 asks for the latest count.
QByteArray transactionRequest(const STOCK_NAME& stock, int index, int count)
{
    return "1;" + QByteArray::number(stock.kind) + ';' + stock.rawCodeBytes().toByteArray() + ';'
           + QByteArray::number(index) + ';' + QByteArray::number(count) + ';';
}

} // namespace

FlashChartPage::FlashChartPage(Region region, RequestSink& requests, QWidget* parent)
    : QWidget(parent), region_(region), requests_(requests), chart_(measureFlashText), renderer_(chart_)
{
    setObjectName(QStringLiteral("FlashChartPage"));
    view_ = new ChartView(chart_, *this, this);
    view_->setObjectName(QStringLiteral("FlashChartView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    chart_.setOlderRequest([this](int index, int count) {
        if (hasStock_)
            requests_.requestText(PageRequestKind::Transactions, transactionRequest(stock_, index, count));
    });
}

void FlashChartPage::receive(WindowMessage, std::optional<RoutingTag>, const QByteArray& payload)
{
    if (!hasStock_)
        return;
    const QList<QString> cues = chart_.apply(payload);
    for (const QString& cue : cues)
        Q_EMIT tradeCue(cue);
    view_->update();
}

void FlashChartPage::setCurrentStock(const STOCK_NAME& stock)
{
    stock_ = stock;
    hasStock_ = !stock.rawCodeBytes().isEmpty();
    if (hasStock_ && windowTag_ >= 0)
        chart_.setStrategy(loadDecisionSetup(appKey_, windowTag_, stock));
    chart_.reset(stock, stock.displayName(region_));
    lastLogged_ = -1;
    view_->update();
    if (hasStock_)
        requests_.requestText(PageRequestKind::Transactions, transactionRequest(stock, -1, 500));
}

void FlashChartPage::setStrategy(const DECITION_SETUP& setup)
{
    chart_.setStrategy(setup);
    chart_.rerun();
    view_->update();
}

void FlashChartPage::setStrategyStore(const QString& appKey, int windowTag)
{
    appKey_ = appKey;
    windowTag_ = windowTag;
}

void FlashChartPage::render(QImage& image)
{
    renderer_.render(image);
    const int drawn = renderer_.transactionsPainted();
    if (drawn != lastLogged_ && drawn > 0) {
        // One line per change of the drawn count, so a log shows that
        // transactions reached the screen, not only the link.
        qInfo("flash chart %s: %d transactions painted of %d, %d markers", stock_.rawCodeBytes().toByteArray().constData(),
              drawn, chart_.store().size(), renderer_.markersPainted());
        lastLogged_ = drawn;
    }
    Q_EMIT painted(drawn);
}

} // namespace qdx
