#include "gui/quotes/quote_board_view.h"

#include "gui/paint/bgr_qcolor.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace qdx {

namespace {

// Rows a wheel notch moves.
constexpr int kWheelRows = 3;

QFont boardFont()
{
    // A fixed-pitch face whose CJK characters are two digits wide, so the
    // blanks of the captions and the right-aligned numbers line up.
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("Noto Sans Mono CJK TC"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setPixelSize(13);
    return font;
}

} // namespace

QColor QuoteBoardView::gridColour()
{
    return toQColor(quote_colour::oddRow);
}

QColor QuoteBoardView::fixedColour()
{
    return QColor(192, 192, 192);
}

QuoteBoardView::QuoteBoardView(C_QUOTE& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      font_(boardFont()),
      headerFont_(boardFont())
{
    headerFont_.setBold(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    vertical_->setObjectName(QStringLiteral("QuoteBoardVerticalScroll"));
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    horizontal_->setObjectName(QStringLiteral("QuoteBoardHorizontalScroll"));
    connect(vertical_, &QScrollBar::valueChanged, this, [this](int value) { scrollTo(value); });
    connect(horizontal_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    relayout();
}

int QuoteBoardView::bodyHeight() const
{
    return std::max(0, height() - horizontal_->sizeHint().height() - rowHeight_);
}

void QuoteBoardView::relayout()
{
    const QFontMetrics metrics(font_);
    rowHeight_ = metrics.boundingRect(QStringLiteral("股")).height() + 3;
    columnWidths_.resize(kQuoteColumnCount);
    for (int c = 0; c < kQuoteColumnCount; ++c)
        columnWidths_[c] = metrics.horizontalAdvance(quoteCaption(model_.columnMap().field(c))) + 4;
    model_.setViewport(bodyHeight(), rowHeight_);
    fitColumnsToText();
    syncScrollBars();
    if (model_.rowsGrew())
        Q_EMIT visibleRowsChanged();
    update();
}

bool QuoteBoardView::fitColumnsToText()
{
    // Captions set the widths, but a text on screen can be wider than its
    // caption: a large index volume, a long name, or any number where the
    // face's digits are wider than half its CJK characters. Such a column
    // grows to its widest text on screen, so no digit is cut off. It never
    // shrinks while the list stays, so columns do not jump as values move.
    const QFontMetrics metrics(font_);
    const int first = model_.firstVisible();
    const int end = std::min(first + model_.visibleRows(), model_.rowCount());
    bool grew = false;
    for (int c = 0; c < columnWidths_.size(); ++c) {
        for (int index = first; index < end; ++index) {
            const QString text = model_.cell(index, c).text;
            if (text.isEmpty())
                continue;
            const int needed = metrics.horizontalAdvance(text) + 4;
            if (needed > columnWidths_[c]) {
                columnWidths_[c] = needed;
                grew = true;
            }
        }
    }
    if (grew)
        syncScrollBars();
    return grew;
}

void QuoteBoardView::syncScrollBars()
{
    const int scrollWidth = vertical_->sizeHint().width();
    const int scrollHeight = horizontal_->sizeHint().height();
    vertical_->setGeometry(width() - scrollWidth, 0, scrollWidth, height() - scrollHeight);
    horizontal_->setGeometry(0, height() - scrollHeight, width() - scrollWidth, scrollHeight);
    const int fullRows = rowHeight_ > 0 ? std::max(1, bodyHeight() / rowHeight_) : 1;
    const QSignalBlocker blockVertical(vertical_);
    vertical_->setRange(0, std::max(0, model_.rowCount() - fullRows));
    vertical_->setPageStep(fullRows);
    vertical_->setValue(model_.firstVisible());
    int total = 0;
    for (int w : columnWidths_)
        total += w;
    horizontal_->setRange(0, std::max(0, total - (width() - scrollWidth)));
    horizontal_->setPageStep(std::max(1, width() - scrollWidth));
}

QRect QuoteBoardView::cellRect(int index, int column) const
{
    const int row = index - model_.firstVisible();
    if (row < 0 || row >= model_.visibleRows() || column < 0 || column >= columnWidths_.size())
        return {};
    int x = -horizontal_->value();
    for (int c = 0; c < column; ++c)
        x += columnWidths_[c];
    return QRect(x, rowHeight_ * (row + 1), columnWidths_[column], rowHeight_);
}

void QuoteBoardView::paintEvent(QPaintEvent*)
{
    if (image_.size() != size())
        image_ = QImage(size(), QImage::Format_RGB32);
    QPainter offscreen(&image_);
    paintBoard(offscreen);
    offscreen.end();
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    ++paints_;
    Q_EMIT painted();
}

void QuoteBoardView::paintBoard(QPainter& painter) const
{
    painter.fillRect(rect(), gridColour());
    const QColor fixed = fixedColour();
    const Bgr lighter = ShiftColour(Bgr::fromRgb(fixed.red(), fixed.green(), fixed.blue()), 16, true, 0, 255, 1.0);
    const bool hasRows = model_.rowCount() > 0;
    int x = -horizontal_->value();
    QVector<int> lefts(columnWidths_.size());
    for (int c = 0; c < columnWidths_.size(); ++c) {
        lefts[c] = x;
        x += columnWidths_[c];
    }
    // Header: odd columns a shade lighter than the fixed colour.
    painter.setFont(headerFont_);
    for (int c = 0; c < columnWidths_.size(); ++c) {
        const QRect cell(lefts[c], 0, columnWidths_[c], rowHeight_);
        const bool odd = c % 2 != 0;
        // A display board has a black header with white captions.
        const bool board = model_.displayBoard();
        painter.fillRect(cell, board ? QColor(Qt::black) : odd ? toQColor(lighter) : fixed);
        if (!hasRows)
            continue;   // no rows: the header shows its colours only
        painter.setPen(board ? QColor(Qt::white) : odd ? QColor(Qt::black) : QColor(32, 32, 32));
        painter.drawText(cell.translated(1, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         model_.headerText(c));
    }
    painter.setFont(font_);
    const int first = model_.firstVisible();
    const int end = std::min(first + model_.visibleRows(), model_.rowCount());
    for (int index = first; index < end; ++index) {
        const int top = rowHeight_ * (index - first + 1);
        for (int c = 0; c < columnWidths_.size(); ++c) {
            const QRect cellRect(lefts[c], top, columnWidths_[c], rowHeight_);
            if (cellRect.right() < 0 || cellRect.left() > width())
                continue;
            const QuoteCell cell = model_.cell(index, c);
            painter.fillRect(cellRect, toQColor(cell.background));
            if (!cell.text.isEmpty()) {
                painter.setPen(toQColor(cell.foreground));
                painter.drawText(cellRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cell.text);
            }
        }
        if (index == model_.selectedRow() && !model_.displayBoard()) {
            // The selected row's name cell: a dotted aqua frame.
            QPen pen(QColor(0, 255, 255));
            pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(lefts[0], top, columnWidths_[0] - 1, rowHeight_ - 1));
        }
    }
}

void QuoteBoardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void QuoteBoardView::scrollTo(int first)
{
    // The last row stops at the bottom of the screen, not at its top.
    const int fullRows = std::max(1, bodyHeight() / std::max(rowHeight_, 1));
    first = std::clamp(first, 0, std::max(0, model_.rowCount() - fullRows));
    if (!model_.SetFirstVisible(first))
        return;
    const QSignalBlocker block(vertical_);
    vertical_->setValue(model_.firstVisible());
    Q_EMIT visibleRowsChanged();
    update();
}

void QuoteBoardView::select(int index)
{
    if (model_.rowCount() == 0)
        return;
    index = std::clamp(index, 0, model_.rowCount() - 1);
    model_.selectRow(index);
    const int fullRows = std::max(1, bodyHeight() / std::max(rowHeight_, 1));
    if (index < model_.firstVisible())
        scrollTo(index);
    else if (index >= model_.firstVisible() + fullRows)
        scrollTo(index - fullRows + 1);
    Q_EMIT selectionChanged();
    update();
}

int QuoteBoardView::horizontalOffset() const
{
    return horizontal_->value();
}

void QuoteBoardView::showColumn(int column)
{
    if (column < 0 || column >= columnWidths_.size())
        return;
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += columnWidths_[c];
    const int right = left + columnWidths_[column];
    const int shown = width() - vertical_->sizeHint().width();
    int offset = horizontal_->value();
    if (column <= 1 || left < offset)
        offset = column <= 1 ? 0 : left;
    else if (right > offset + shown)
        offset = right - shown;
    horizontal_->setValue(offset);   // clamped to its range; repaints
}

void QuoteBoardView::page(int direction)
{
    if (model_.rowCount() == 0)
        return;
    // A page is the rows on screen less the one that stays for orientation:
    // the top row and the selection move by it together, so the screen
    // shows the next rows and the page asks the server for those alone.
    const int step = direction * std::max(1, model_.visibleRows() - 1);
    const int selected = model_.selectedRow();
    scrollTo(model_.firstVisible() + step);
    select(selected + step);   // clamped to the list; stays on screen
}

void QuoteBoardView::keyPressEvent(QKeyEvent* event)
{
    const int selected = model_.selectedRow();
    switch (event->key()) {
    case Qt::Key_Up: select(selected - 1); break;
    case Qt::Key_Down: select(selected + 1); break;
    case Qt::Key_PageUp: page(-1); break;
    case Qt::Key_PageDown: page(+1); break;
    case Qt::Key_Home: select(0); break;
    case Qt::Key_End: select(model_.rowCount() - 1); break;
    case Qt::Key_Space: Q_EMIT percentViewToggled(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void QuoteBoardView::wheelEvent(QWheelEvent* event)
{
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        scrollTo(model_.firstVisible() - notches * kWheelRows);
    event->accept();
}

void QuoteBoardView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const int row = int(event->position().y()) / std::max(rowHeight_, 1);
    if (row >= 1)
        select(model_.firstVisible() + row - 1);
}

} // namespace qdx
