/*
 * Drives the flash chart of one instrument. The transaction store holds the rows, and the
 * simulator runs the strategy over them to produce messages and cues. The viewport maps
 * transaction indices to x positions, and the layout splits the widget. Most actions follow the
 * same order: update the store or viewport, relayout when the size or label width may change,
 * placeWindow to fit the visible range, keepListsOnSelection to scroll both lists, then changed()
 * to redraw. reset starts a new instrument, and apply feeds it replies and returns the cues from
 * new transactions.
 */
#include "core/flash/flash_chart_model.h"

#include "core/flash/flash_texts.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// Markers within this many pixels of the pointer show their messages.
constexpr int kHoverReach = 4;
// Rows of an older page.
constexpr int kOlderPage = 100;
// Header rows of the two lists, skipped when counting visible rows and when mapping clicks to
// rows.
constexpr int kTransactionHeaderRows = 1;
constexpr int kMessageHeaderRows = 2;

// Fallback metrics when no metrics function is given. At font size 17, digits are 10 pixels wide,
// text is 25 high and price labels are 80 wide.
ChartTextMetrics estimateMetrics(int fontSize)
{
    ChartTextMetrics m;
    m.digitWidth = std::max(1, fontSize * 6 / 10);
    m.textHeight = std::max(1, fontSize * 3 / 2);
    m.priceLabelWidth = 8 * m.digitWidth;
    return m;
}

} // namespace

// An empty MetricsFor is replaced by estimateMetrics, so metricsFor_ can always be called.
C_TRANSACTION_LIST::C_TRANSACTION_LIST(MetricsFor metrics)
    : metricsFor_(metrics ? std::move(metrics) : MetricsFor(estimateMetrics))
{
}

// Runs the simulator over whatever rows the store holds for the new instrument. It then moves the
// cursor to 0 and clears list scrolling and the message selection before relayout, which takes the
// label width from the instrument's prices.
void C_TRANSACTION_LIST::reset(const STOCK_NAME& stock, QString name)
{
    store_.setInstrument(stock);
    simulator_.setInstrument(HfInstrument::of(stock, std::move(name)));
    simulator_.run(store_.mutableRows());
    viewport_.setCursor(0, 0);
    viewport_.setFraction(1.0);
    listTop_ = messageTop_ = 0;
    selectedMessage_ = -1;
    loadingOlder_ = false;
    relayout();
    placeWindow(false);
    changed();
}

// Sets the session end before each full run; every full rerun goes through here.
void C_TRANSACTION_LIST::runFull()
{
    simulator_.setSessionEnd(store_.sessionEnd());
    simulator_.run(store_.mutableRows());
}

QList<QString> C_TRANSACTION_LIST::apply(QByteArrayView payload)
{
    // Both are taken before the store changes, to decide afterwards whether the cursor was
    // following the end.
    const int lastBefore = store_.lastLoaded();
    const int visible = viewport_.visibleCount(layout_.inner.width());
    const TransactionApply result = store_.apply(payload);
    // A reply the store did not keep changes nothing and gives no cues.
    if (!result.stored())
        return {};
    simulator_.setSessionEnd(store_.sessionEnd());
    QList<QString> cues;
    switch (result.kind) {
    case TransactionReplyKind::FullLoad:
        counter_ = 10;
        selectedMessage_ = -1;
        messageTop_ = 0;
        // The simulation runs over what the load brought, also when it
        // starts after the day's first transaction (the latest 500 of a busy
        // day): otherwise the chart would show no signals and the live steps
        // that follow would carry on from a run that never happened.
        runFull();
        viewport_.setCursor(store_.lastLoaded(), store_.size());
        viewport_.setFraction(1.0);
        relayout();   // the label column follows the limit price
        fitDensity();
        placeWindow(false);
        break;
    case TransactionReplyKind::NewTransactions: {
        cues = simulator_.step(store_.mutableRows(), result.first, result.first + result.applied);
        // Follow the new data only when the selection was within one screen of the end.
        if (lastBefore < 0 || lastBefore - viewport_.cursor() < std::max(visible, 1)) {
            viewport_.setCursor(store_.lastLoaded(), store_.size());
            placeWindow(false);
        } else {
            placeWindow(true);
        }
        break;
    }
    case TransactionReplyKind::OlderPage:
        loadingOlder_ = false;
        // An older page that reaches the first row completes the series, so the whole simulation
        // is run again from its start.
        if (result.first == 0)
            runFull();
        placeWindow(true);
        break;
    }
    keepListsOnSelection();
    changed();
    return cues;
}

void C_TRANSACTION_LIST::reload()
{
    runFull();
    viewport_.setCursor(store_.lastLoaded(), store_.size());
    viewport_.setFraction(1.0);
    relayout();
    placeWindow(false);
    keepListsOnSelection();
    changed();
}

void C_TRANSACTION_LIST::setStrategy(const DECITION_SETUP& setup)
{
    simulator_.setSetup(setup);
}

// Returns the simulator's ranking text after the full rerun; the viewport is left where it was.
QString C_TRANSACTION_LIST::rerun()
{
    runFull();
    changed();
    return simulator_.summary().ranking;
}

void C_TRANSACTION_LIST::setMode(int mode)
{
    // The same folding into 0-3 as flashModeShares.
    mode_ = ((mode % 4) + 4) % 4;
    relayout();
    placeWindow(false);
    keepListsOnSelection();
    changed();
}

void C_TRANSACTION_LIST::setDensity(int density)
{
    // Marks the density as the user's choice, which stops fitDensity from changing it on later
    // full loads.
    densityChosen_ = true;
    viewport_.setDensity(density);
    placeWindow(false);
    changed();
}

void C_TRANSACTION_LIST::select(int index)
{
    // Ignored while the store is empty. Otherwise requestOlderIfNeeded asks for the cursor's rows
    // when they are not loaded yet.
    if (store_.size() == 0)
        return;
    viewport_.setCursor(index, store_.size());
    placeWindow(true);
    keepListsOnSelection();
    requestOlderIfNeeded();
    changed();
}

void C_TRANSACTION_LIST::relayout()
{
    const int fontSize = std::max(size_.height(), 0) / 50 + 7;
    metrics_ = metricsFor_(fontSize);
    // Wide enough for "0000.00" and for the limit-up price (or the reference).
    const double widest = store_.limitUp() > 0 ? store_.limitUp() : store_.referencePrice();
    // Width in digits of the formatted price, at least 7. For example, 12345.50 with 2 decimals is
    // 8 characters, so the column is 8 digit widths plus 4 pixels.
    const int digits = std::max<int>(7, static_cast<int>(QString::asprintf("%.*f", store_.decimals(), widest).size()));
    labelWidth_ = digits * std::max(metrics_.digitWidth, 1) + 4;
    layout_ = layoutFlashChart(size_, mode_, metrics_, labelWidth_);
}

void C_TRANSACTION_LIST::placeWindow(bool keep)
{
    viewport_.place(store_.size(), layout_.inner.width(), keep);
}

void C_TRANSACTION_LIST::keepListsOnSelection()
{
    // Scrolls the transaction list just enough to keep the cursor row visible: with 10 rows and
    // listTop_ at 0, cursor 12 sets listTop_ to 3.
    const int rows = std::max(1, layout_.listRows(layout_.transactionList, kTransactionHeaderRows));
    const int cursor = viewport_.cursor();
    if (cursor < listTop_)
        listTop_ = cursor;
    else if (cursor >= listTop_ + rows)
        listTop_ = cursor - rows + 1;
    listTop_ = std::clamp(listTop_, 0, std::max(0, store_.size() - 1));
    const int messageRows = std::max(1, layout_.listRows(layout_.messageList, kMessageHeaderRows));
    const int count = static_cast<int>(simulator_.messages().size());
    // A selection beyond the message count is dropped. Without a selection, the message list stays
    // on its last page.
    if (selectedMessage_ >= count)
        selectedMessage_ = -1;
    if (selectedMessage_ >= 0) {
        if (selectedMessage_ < messageTop_)
            messageTop_ = selectedMessage_;
        else if (selectedMessage_ >= messageTop_ + messageRows)
            messageTop_ = selectedMessage_ - messageRows + 1;
    } else {
        messageTop_ = std::max(0, count - messageRows);
    }
}

void C_TRANSACTION_LIST::requestOlderIfNeeded()
{
    const int index = viewport_.cursor();
    // Asks only when a callback is set, no request is pending, and the cursor's row is not loaded
    // yet. loadingOlder_ is cleared again when an OlderPage reply arrives.
    if (!older_ || loadingOlder_ || index < 0 || index >= store_.size() || store_.rows()[std::size_t(index)].loaded())
        return;
    loadingOlder_ = true;
    // Requests the page at the cursor and the one before it. Index 250 gives the calls (250, 100)
    // and (150, 100); index 40 gives (40, 100) and (0, 40).
    older_(index, kOlderPage);
    if (index >= kOlderPage)
        older_(index - kOlderPage, kOlderPage);
    else if (index > 0)
        older_(0, index);
}

int C_TRANSACTION_LIST::transactionAtX(int x) const
{
    const QRect& inner = layout_.inner;
    if (viewport_.end() < 0 || x < inner.left() || x > inner.right())
        return -1;
    const double d = viewport_.density();
    // Density counts hundredths of a pixel per transaction. At 200, pixels 0 and 1 map to offset 0
    // and pixel 2 to offset 1. The index is then clamped to the visible range.
    const int offset = static_cast<int>(std::ceil((x - inner.left() + 1) * 100.0 / d)) - 1;
    return std::clamp(viewport_.start() + offset, viewport_.start(), viewport_.end());
}

std::optional<int> C_TRANSACTION_LIST::xOf(int index) const
{
    if (index < viewport_.start() || index > viewport_.end())
        return std::nullopt;
    return layout_.inner.left() + viewport_.offsetOf(index);
}

// Every message whose transaction is visible and lies within kHoverReach pixels of x, in message
// order.
QList<int> C_TRANSACTION_LIST::messagesNear(int x) const
{
    QList<int> near;
    const auto& messages = simulator_.messages();
    for (int m = 0; m < messages.size(); ++m) {
        const auto at = xOf(messages[m].transaction);
        if (at && std::abs(*at - x) <= kHoverReach)
            near.append(m);
    }
    return near;
}

void C_TRANSACTION_LIST::resize(QSize size)
{
    // A resize to the same size does nothing, so repeated events cause no relayout.
    if (size == size_)
        return;
    size_ = size;
    relayout();
    placeWindow(false);
    keepListsOnSelection();
    changed();
}

void C_TRANSACTION_LIST::fitDensity()
{
    // Until the user picks a density, each full load fits the chart to the
    // transactions it brought.
    if (densityChosen_ || store_.lastLoaded() < 0)
        return;
    // Fits lastLoaded - firstLoaded + 1 transactions into the inner width; rows 500-999 give 500.
    viewport_.setDensity(FlashViewport::fittingDensity(store_.lastLoaded() - store_.firstLoaded() + 1,
                                                       layout_.inner.width()));
}

void C_TRANSACTION_LIST::key(ChartKey key)
{
    const int count = store_.size();
    const int width = layout_.inner.width();
    switch (key) {
    case ChartKey::Left: select(viewport_.cursor() - 1); return;
    case ChartKey::Right: select(viewport_.cursor() + 1); return;
    case ChartKey::Home: select(0); return;
    // End goes to the last loaded row, not to the last row of the store.
    case ChartKey::End: select(store_.lastLoaded()); return;
    // Up and Down go through setDensity, which marks the density as chosen and redraws on its own.
    case ChartKey::Up: setDensity(FlashViewport::densityUp(viewport_.density())); return;
    case ChartKey::Down: setDensity(FlashViewport::densityDown(viewport_.density())); return;
    case ChartKey::MagnifyDown:   // '.'
        densityChosen_ = true;
        viewport_.zoomInLimit(count, width);
        break;
    case ChartKey::MagnifyUp:     // ','
        densityChosen_ = true;
        viewport_.zoomOutLimit(count, width);
        break;
    case ChartKey::Plus:
        ++counter_;
        runFull();
        break;
    case ChartKey::Minus:
        // The counter never drops below 3, and each change triggers a full rerun.
        counter_ = std::max(3, counter_ - 1);
        runFull();
        break;
    case ChartKey::Space:
        return;
    }
    keepListsOnSelection();
    changed();
}

void C_TRANSACTION_LIST::wheel(int delta)
{
    if (delta > 0)
        key(ChartKey::Up);
    else if (delta < 0)
        key(ChartKey::Down);
}

void C_TRANSACTION_LIST::hoverAt(QPoint at)
{
    hover_ = at;
}

void C_TRANSACTION_LIST::toggleFollow()
{
    // Acts as a click at the last hover position.
    clickAt(hover_);
}

void C_TRANSACTION_LIST::clickAt(QPoint at)
{
    hover_ = at;
    const QRect& chart = layout_.chart;
    // Inside the chart, a nearby marker wins over the plain transaction under the pointer: the
    // first message found is selected and the cursor moves to its transaction.
    if (chart.contains(at)) {
        const QList<int> near = messagesNear(at.x());
        if (!near.isEmpty()) {
            selectedMessage_ = near.first();
            select(simulator_.messages()[near.first()].transaction);
            return;
        }
        const int index = transactionAtX(at.x());
        if (index >= 0)
            select(index);
        return;
    }
    if (layout_.messageList.contains(at) && layout_.rowHeight > 0) {
        // The list row under the pointer, after the two header rows. With rowHeight 13, a point 40
        // pixels below the list top gives 3 - 2 = 1, the second visible message.
        const int line = (at.y() - layout_.messageList.top()) / layout_.rowHeight - kMessageHeaderRows;
        const int m = messageTop_ + line;
        if (line >= 0 && m < simulator_.messages().size()) {
            selectedMessage_ = m;
            select(simulator_.messages()[m].transaction);
        }
        return;
    }
    if (layout_.transactionList.contains(at) && layout_.rowHeight > 0) {
        const int line = (at.y() - layout_.transactionList.top()) / layout_.rowHeight - kTransactionHeaderRows;
        if (line >= 0 && listTop_ + line < store_.size())
            select(listTop_ + line);
    }
}

ChartOverlay C_TRANSACTION_LIST::overlay() const
{
    ChartOverlay o;
    const QRect& inner = layout_.inner;
    o.cursorArea = inner;
    o.cursorColour = bgr::silver;
    o.fontPointSize = std::max(layout_.fontSize - 2, 7);
    if (const auto x = xOf(viewport_.cursor()))
        o.cursorX = *x;
    if (inner.contains(hover_)) {
        const QList<int> near = messagesNear(hover_.x());
        if (!near.isEmpty()) {
            const auto rows = store_.rows();
            const int lineHeight = std::max(layout_.rowHeight, 1);
            int width = 0;
            QList<QString> lines;
            for (const int m : near) {
                lines.append(simulator_.messageRowText(rows, m));
                // The panel width is estimated as two digit widths per character of the longest
                // line.
                width = std::max(width, static_cast<int>(lines.last().size()) * std::max(metrics_.digitWidth, 1) * 2);
            }
            QRect box(hover_.x() + 12, hover_.y() + 12, width + 8, lineHeight * int(lines.size()) + 4);
            // Flips the panel to the pointer's left when it would leave the inner area; moveRight
            // puts its right edge 12 pixels left of the pointer.
            if (box.right() > inner.right())
                box.moveRight(hover_.x() - 12);
            o.panel = box;
            o.panelBackground = Bgr::fromRgb(255, 255, 225);
            for (int k = 0; k < lines.size(); ++k)
                o.texts.append(OverlayText{QPoint(box.left() + 4, box.top() + 2 + k * lineHeight), lines[k], bgr::black, {}});
        }
    }
    return o;
}

} // namespace qdx
