#include "gui/workspace/client_window.h"

#include "core/text/text_mode.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qdx {

TFormClient::TFormClient(int tag, QWidget* parent) : QWidget(parent), tag_(tag)
{
    setObjectName(QStringLiteral("TFormClient%1").arg(tag));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::number(tag + 1));
    setMinimumSize(200, 150);
    body_ = new QLabel(this);
    body_->setAlignment(Qt::AlignCenter);
    body_->setStyleSheet(QStringLiteral("QLabel { background: black; color: silver; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    setStockCount(0);
}

void TFormClient::setStockCount(int count)
{
    body_->setText(textFor("功能視窗 %1\n商品 %2 檔", "功能视窗 %1\n商品 %2 档")
                       .arg(tag_ + 1)
                       .arg(count));
}

void TFormClient::receiveData(WindowMessage, int, const QByteArray&)
{
    // The pages that consume these arrive with the chart and quote modules.
    ++dataMessages_;
}

void TFormClient::showStock(const STOCK_NAME& stock)
{
    // The stock pages arrive with the chart and quote modules; until then
    // the window keeps the record for them.
    stock_ = stock;
    hasStock_ = true;
}

void TFormClient::runRealTimeBuySellPick()
{
    // The list pages arrive with the workspace lists; until then the request
    // is only counted.
    ++realTimeBuySellRuns_;
}

void TFormClient::closeEvent(QCloseEvent* event)
{
    Q_EMIT closing(tag_);
    QWidget::closeEvent(event);
}

} // namespace qdx
