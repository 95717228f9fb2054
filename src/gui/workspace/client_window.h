#pragma once
// TFormClient: one workspace window. It carries its tag (0-4), which the
// server echoes in replies meant for it, and shows its number in the caption.
// Its pages arrive with the chart and quote modules; until then it shows the
// instrument table's state.
#include "core/link/window_message.h"
#include "core/market/stock_name.h"

#include <QByteArray>
#include <QWidget>

class QLabel;

namespace qdx {

class TFormClient : public QWidget {
    Q_OBJECT
public:
    explicit TFormClient(int tag, QWidget* parent = nullptr);

    int tag() const { return tag_; }
    void setStockCount(int count);

    // A data message from the link, delivered to every workspace window; the
    // page it belongs to takes it. The payload is the whole expanded reply.
    void receiveData(qdx::WindowMessage message, int routingTag, const QByteArray& payload);
    int dataMessagesReceived() const { return dataMessages_; }

    // Shows this instrument (the signal pop-up's jump, the stock picker's
    // answer). The record is copied: the table it came from may be reloaded.
    void showStock(const qdx::STOCK_NAME& stock);
    // The instrument on show, or null before any was chosen.
    const qdx::STOCK_NAME* currentStock() const { return hasStock_ ? &stock_ : nullptr; }

    // The list command the message bar's click asks for: the real-time
    // buy/sell pick list.
    void runRealTimeBuySellPick();
    int realTimeBuySellRuns() const { return realTimeBuySellRuns_; }

Q_SIGNALS:
    // The window is closing: the server stops sending for this tag.
    void closing(int tag);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int tag_;
    int dataMessages_ = 0;
    qdx::STOCK_NAME stock_;
    bool hasStock_ = false;
    int realTimeBuySellRuns_ = 0;
    QLabel* body_;
};

} // namespace qdx
