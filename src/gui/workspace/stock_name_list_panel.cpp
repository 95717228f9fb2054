/*
 * Builds the side panel: a source button and caption, a header label, and a StockNameGrid over a
 * NameListModel. It wires the grid's signals to choosing stocks, tooltips and visible-row checks.
 * Lists arrive through chooseList, either directly or through the source helpers that read data_;
 * each one replaces the model and resyncs the grid. After list changes, scrolls and table
 * refreshes, the model decides whether a visible-rows request is due, and send passes its text to
 * the request sink. A 500 ms timer compares the shared config against the panel's copies and
 * advances the selection blink.
 */
#include "gui/workspace/stock_name_list_panel.h"

#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"
#include "core/text/text_mode.h"
#include "core/workspace/request_sink.h"
#include "gui/workspace/quote_board_page.h"
#include "gui/workspace/stock_name_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace qdx {

namespace {

// The frame changes each pulse, so one thin-then-thick cycle takes a second.
constexpr int kPulseMs = 500;

} // namespace

StockNameListPanel::StockNameListPanel(const AppConfig& config, RequestSink& requests, int windowNumber,
                                       QWidget* parent)
    : QWidget(parent), config_(config), requests_(requests), model_(config.region), windowNumber_(windowNumber)
{
    setObjectName(QStringLiteral("StockNameListPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 1, 2, 1);
    sources_ = new QToolButton(this);
    sources_->setObjectName(QStringLiteral("ToolButtonNameListSource"));
    sources_->setText(textFor("列表", "列表"));
    sources_->setPopupMode(QToolButton::InstantPopup);
    // Stays disabled until setSourceMenu supplies a menu.
    sources_->setEnabled(false);   // until a menu of sources is given
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("NameListTitle"));
    // Plain text, so a list title is never read as rich text.
    caption_->setTextFormat(Qt::PlainText);
    top->addWidget(sources_);
    top->addWidget(caption_, 1);
    layout->addLayout(top);

    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("StaticTextStockInfo"));
    header_->setTextFormat(Qt::PlainText);
    layout->addWidget(header_);

    grid_ = new StockNameGrid(model_, this);
    layout->addWidget(grid_, 1);
    connect(grid_, &StockNameGrid::rowClicked, this, &StockNameListPanel::onRowClicked);
    connect(grid_, &StockNameGrid::rowActivated, this, [this](int row) {
        // Checked again, because the grid emits Enter for the model's selection after testing only
        // that it is not negative.
        if (row >= 0 && row < model_.count())
            Q_EMIT stockChosen(model_.stock(row));
    });
    // Scrolls and resizes make an unforced check; chooseList and refreshList pass true.
    connect(grid_, &StockNameGrid::viewportChanged, this, [this] { checkVisibleRows(false); });
    connect(grid_, &StockNameGrid::spacePressed, this, [this] { grid_->viewport()->update(); });
    connect(grid_, &StockNameGrid::painted, this, [this](int rows, int withPrices) {
        // One line per change of the rows shown with a price, so a log shows
        // that per-row quotes reached the screen, not only the link.
        if (withPrices == lastLoggedPrices_)
            return;
        lastLoggedPrices_ = withPrices;
        qInfo("name list %d: %d rows painted, %d with prices", windowNumber_ + 1, rows, withPrices);
    });

    // Keeps the starting side and quote mode, so pulse can spot later changes to the config.
    onRight_ = config_.stockNameRight;
    model_.setQuoteMode(config_.stockListShowQuote);
    updateHeader();
    pulse_.setInterval(kPulseMs);
    connect(&pulse_, &QTimer::timeout, this, &StockNameListPanel::pulse);
    pulse_.start();
}

StockNameListPanel::~StockNameListPanel() = default;

void StockNameListPanel::updateHeader()
{
    header_->setText(textFor("狀態  代號  名稱", "状态  代号  名称"));
}

QString StockNameListPanel::title() const
{
    return caption_->text();
}

void StockNameListPanel::setSourceMenu(QMenu* menu)
{
    // Passing the menu's own window flags keeps it a popup while the button becomes its parent.
    menu->setParent(sources_, menu->windowFlags());
    sources_->setMenu(menu);
    sources_->setEnabled(true);
}

void StockNameListPanel::setSources(NameListData data)
{
    data_ = std::move(data);
    // data_ is stored first because installNameListMenu is handed the member, not the argument.
    installNameListMenu(*this, data_);
}

bool StockNameListPanel::runShortcut(QByteArrayView code)
{
    return runShortcutList(*this, data_, code);
}

bool StockNameListPanel::chooseForeignList(int subClass)
{
    return runForeignList(*this, data_, subClass);
}

bool StockNameListPanel::chooseList(const NameListChoice& choice, const QString& title)
{
    // An empty choice leaves the current list, caption and grid untouched.
    if (choice.stocks.empty()) {
        if (!choice.emptyMessage.isEmpty())
            Q_EMIT notice(choice.emptyMessage);
        return false;
    }
    // Order matters: the model first, so that syncFromModel sizes the scroll range to the new
    // count. Listeners are told before the forced visible-rows check.
    model_.setList(choice.stocks);
    caption_->setText(title);
    grid_->syncFromModel();
    Q_EMIT listChosen(model_.stocks(), title);
    checkVisibleRows(true);
    return true;
}

void StockNameListPanel::refreshList(const StockTable& table)
{
    model_.refreshFromTable(table);
    grid_->viewport()->update();
    // A new table follows a (re)login: the server has forgotten the rows.
    checkVisibleRows(true);
}

void StockNameListPanel::onRowClicked(int row)
{
    if (row < 0 || row >= model_.count())
        return;
    // In single-click mode a click chooses the stock. Otherwise the grid has already selected the
    // row, and the click only sets the tooltip.
    if (config_.singleClick) {
        Q_EMIT stockChosen(model_.stock(row));
        return;
    }
    const STOCK_NAME& stock = model_.stock(row);
    // The China region shows the kind letter before the raw code; other regions show the prefix
    // letter.
    const QString market = config_.region == Region::China ? KindLetter(stock.kind) : PrefixLetter(stock.kind);
    const QString line = market + QLatin1Char(' ') + QString::fromLatin1(stock.rawCodeBytes())
                         + QStringLiteral("    ") + stock.displayName(config_.region).trimmed();
    // A tooltip guesses whether its text is rich text; a server's name could
    // make it guess so. Always rich, with the texts escaped.
    grid_->setToolTip(QStringLiteral("<p style='white-space:pre'>")
                      + textFor("雙擊此列，查看此商品", "双击此列，查看此商品").toHtmlEscaped() + QStringLiteral("<br>")
                      + line.toHtmlEscaped() + QStringLiteral("</p>"));
}

void StockNameListPanel::stepBy(int delta)
{
    // An empty result means the step did not move, and nothing is emitted.
    if (const std::optional<STOCK_NAME> stock = model_.step(delta)) {
        grid_->syncFromModel();
        checkVisibleRows(false);
        Q_EMIT stockChosen(*stock);
    }
}

void StockNameListPanel::setCurrentStock(const STOCK_NAME& stock)
{
    // Returns early when the stock is already selected. A stock missing from the list leaves the
    // selection as it was.
    if (model_.selected() >= 0 && model_.stock(model_.selected()).codeBytes() == stock.codeBytes())
        return;
    for (int row = 0; row < model_.count(); ++row) {
        if (model_.stock(row).codeBytes() == stock.codeBytes()) {
            model_.select(row);
            grid_->viewport()->update();
            return;
        }
    }
}

void StockNameListPanel::receive(WindowMessage, std::optional<RoutingTag> tag, const QByteArray& payload)
{
    // Only payloads tagged as quote updates whose first byte is 2 are used. That byte is stripped
    // before the model parses the rest.
    if (tag != RoutingTag::QuoteUpdates || payload.isEmpty() || payload[0] != '\x02')
        return;
    const RowQuoteResult result = model_.applyQuotes(QByteArrayView(payload).sliced(1));
    // Repaints only when some row changed and quotes are on show.
    if (result.applied > 0 && model_.quoteMode())
        grid_->viewport()->update();
}

void StockNameListPanel::checkVisibleRows(bool force)
{
    if (const std::optional<QByteArray> text = model_.checkVisibleRows(force))
        send(*text);
}

void StockNameListPanel::send(const QByteArray& text)
{
    // Counted only when the sink accepts the request.
    if (requests_.requestText(PageRequestKind::VisibleRows, text))
        ++requestsSent_;
}

void StockNameListPanel::adoptQuoteMode()
{
    // setQuoteMode returns a text when the switch calls for a visible-rows request. The header is
    // refreshed either way.
    if (const std::optional<QByteArray> text = model_.setQuoteMode(config_.stockListShowQuote))
        send(*text);
    updateHeader();
}

void StockNameListPanel::pulse()
{
    if (model_.quoteMode() != config_.stockListShowQuote)
        adoptQuoteMode();
    if (onRight_ != config_.stockNameRight) {
        onRight_ = config_.stockNameRight;
        Q_EMIT sideChanged(onRight_);
    }
    NameRowPaint paint = grid_->paint();
    // blink_ rises each pulse, and its parity picks the frame. setPaint repaints the grid on every
    // pulse.
    paint.blink = ++blink_;
    // The percent switch is read each pulse from QuoteBoardPage, so the list's change format
    // follows the board's.
    paint.percent = QuoteBoardPage::percentView();
    grid_->setPaint(paint);
}

} // namespace qdx
