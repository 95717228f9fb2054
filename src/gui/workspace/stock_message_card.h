#pragma once
// The messages page of a workspace window: paints the stock message card of
// the window's instrument (a blue title at the right, then three bands of
// labelled lines wrapped to the page's width) and asks the server for it
// whenever the instrument changes. In save-data mode each reply is cached;
// offline, the card is read from the cache instead. In the futures-spot
// edition the messages page shows a web page instead: the card is neither
// requested nor fed there, and the page says so.
#include "core/messages/stock_message_card.h"
#include "gui/workspace/workspace_page.h"

#include <QWidget>

namespace qdx {

class RequestSink;
class StockTable;

class StockMessageCardPage final : public QWidget, public WorkspacePage {
    Q_OBJECT
public:
    // table: looks up the codes replies name; it outlives the page.
    StockMessageCardPage(Region region, const StockTable* table, RequestSink& requests, QWidget* parent = nullptr);

    void setCacheMode(const QString& workDir, bool saveData, bool offline);
    void setFuturesSpot(bool futuresSpot) { futuresSpot_ = futuresSpot; }

    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override;
    void setCurrentStock(const STOCK_NAME& stock) override;

    const StockMessageCard& card() const { return card_; }
    // Lines of text (labels with their messages) the last paint wrote.
    int linesPainted() const { return linesPainted_; }
    // The card painted at the page's size, as the screen shows it.
    QImage renderCard(QSize size);

Q_SIGNALS:
    void painted(int lines);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCard(QPainter& painter, QSize size);

    Region region_;
    const StockTable* table_;
    RequestSink& requests_;
    StockMessageCard card_;
    QByteArray expected_;
    QString workDir_;
    bool saveData_ = false;
    bool offline_ = false;
    bool futuresSpot_ = false;
    int linesPainted_ = 0;
    int lastLogged_ = -1;
};

} // namespace qdx
