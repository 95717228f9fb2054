/*
 * Shows one instrument's message card. setCurrentStock records the expected code and resets the
 * card. It then either loads the card from the work-directory cache (offline) or asks the request
 * sink for it. receive applies a reply only when the card accepts it for that code, and may then
 * save it to the cache. paintEvent and renderCard both draw through paintCard, which counts the
 * wrapped lines it draws into linesPainted_. In the futures-spot edition, receive and
 * setCurrentStock stop before touching the card, and paintCard draws only a centred notice.
 */
#include "gui/workspace/stock_message_card.h"

#include "core/market/stock_table.h"
#include "core/text/text_mode.h"
#include "core/workspace/request_sink.h"
#include "gui/charts/chart_fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace qdx {

StockMessageCardPage::StockMessageCardPage(Region region, const StockTable* table, RequestSink& requests,
                                           QWidget* parent)
    : QWidget(parent), region_(region), table_(table), requests_(requests), card_(region)
{
    setObjectName(QStringLiteral("StockMessageCardPage"));
    // With WA_OpaquePaintEvent, Qt does not erase the background before painting. paintCard's
    // first fillRect covers the whole size so that nothing stale shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StockMessageCardPage::setCacheMode(const QString& workDir, bool saveData, bool offline)
{
    workDir_ = workDir;
    saveData_ = saveData;
    offline_ = offline;
}

void StockMessageCardPage::receive(WindowMessage, std::optional<RoutingTag>, const QByteArray& payload)
{
    // Replies are dropped until a stock is set (expected_ empty), and whenever apply returns
    // false. In those cases nothing is cached or repainted.
    if (futuresSpot_ || !table_ || expected_.isEmpty() || !card_.apply(payload, expected_, *table_))
        return;
    // Only a reply that was applied is cached, and only when a work directory is set.
    if (saveData_ && !workDir_.isEmpty())
        card_.saveCache(workDir_);
    update();
}

void StockMessageCardPage::setCurrentStock(const STOCK_NAME& stock)
{
    expected_ = stock.codeBytes().toByteArray();
    // The card is rebuilt from scratch, so the previous instrument's text never shows under the
    // new code, even if no reply ever arrives.
    card_ = StockMessageCard(region_);
    // Branch order: futures-spot first, then an offline cache load (which needs the table), then a
    // server request. With an empty code, nothing is loaded or requested, so paintCard draws only
    // the background.
    if (futuresSpot_) {
        qInfo("stock messages %s: shown as a web page in this edition", expected_.toHex().constData());
    } else if (!expected_.isEmpty() && offline_ && table_)
        card_.loadCache(workDir_, expected_, *table_);
    else if (!expected_.isEmpty())
        requests_.requestStock(PageRequestKind::StockMessages, stock);
    update();
}

QImage StockMessageCardPage::renderCard(QSize size)
{
    // Format_RGB32 has no alpha channel and its pixels start uninitialised. paintCard's first fill
    // covers every pixel before anything else is drawn.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintCard(painter, size);
    return image;
}

void StockMessageCardPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCard(painter, size());
    // Logs only when the line count changes and a card is present, so repaints of the same card
    // add no log lines. lastLogged_ starts at -1, so the first card logs even with 0 lines.
    if (linesPainted_ != lastLogged_ && card_.hasCode()) {
        qInfo("stock messages %s: %d lines painted", card_.code().toHex().constData(), linesPainted_);
        lastLogged_ = linesPainted_;
    }
    // Emitted on every paint, including futures-spot and empty-card paints, which report 0.
    Q_EMIT painted(linesPainted_);
}

void StockMessageCardPage::paintCard(QPainter& p, QSize size)
{
    // Reset first, so the early returns below report zero lines.
    linesPainted_ = 0;
    p.fillRect(QRect(QPoint(0, 0), size), palette().color(QPalette::Button));
    if (futuresSpot_) {
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                   textFor("本版本的個股訊息以網頁顯示", "本版本的个股讯息以网页显示"));
        return;
    }
    if (!card_.hasCode())
        return;
    // The font grows with the page's height. A 600-pixel page gives 600/60+6 = 16; any height up
    // to 179 pixels falls to the floor of 9.
    const QFont font = chartFont(std::max(9, size.height() / 60 + 6));
    QFont bold = font;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSize(font.pointSize() + 2);
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();
    // Line pitch: the text height plus 3 pixels between lines.
    const int h = textHeight + 3;

    p.setFont(title);
    p.setPen(QColor(0, 0, 255));
    p.drawText(QRect(0, 0, size.width(), QFontMetrics(title).height()), Qt::AlignRight | Qt::AlignTop,
               card_.title());
    int y = h + 2;
    // The wrap width is the number of '1' digits that fit across the page, for example 800 px / 8
    // px = 100. std::max keeps the divisor from being zero.
    const int columns = size.width() / std::max(1, metrics.horizontalAdvance(QLatin1Char('1')));
    for (const StockMessageBand& band : stockMessageBands()) {
        // The band background starts one pixel above y and is two pixels taller than the text, so
        // the title sits inside it.
        p.fillRect(QRect(0, y - 1, size.width(), textHeight + 2), band.teal ? QColor(0, 128, 128) : QColor(255, 0, 0));
        p.setFont(bold);
        p.setPen(Qt::white);
        p.drawText(QRect(0, y, size.width(), textHeight), Qt::AlignCenter, band.title);
        y += h;
        p.setFont(font);
        p.setPen(Qt::black);
        for (const StockMessageLine& line : band.lines) {
            // Server text is drawn as plain text, wrapped by display width.
            const QStringList lines = wrapByDisplayWidth(line.label + card_.text(line.text), columns);
            for (int k = 0; k < lines.size(); ++k)
                p.drawText(0, y + k * h + metrics.ascent(), lines[k]);
            linesPainted_ += int(lines.size());
            // An entry that wraps to no lines still takes one pitch, yet adds nothing to
            // linesPainted_.
            y += int(std::max<qsizetype>(lines.size(), 1)) * h;
        }
    }
}

} // namespace qdx
