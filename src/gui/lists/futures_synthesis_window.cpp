/*
 * Shows one futures coefficient table as a cached image drawn by the renderer, with the cursor
 * line painted live over it, a corner panel of print and history buttons, and a history grid that
 * can lie over the renderer's band area. load stores the rows and name, refreshes the caption and
 * marks the image dirty; paintEvent rebuilds the image only when it is dirty or the size changed,
 * then draws the cursor line. Arrow keys and mouse moves move the cursor and call redraw.
 * loadHistory fills the grid, counts its calls so the alert check knows the first one, and emits
 * alertRaised when that check passes.
 */
#include "gui/lists/futures_synthesis_window.h"

#include "core/charts/futures_history_alert.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"
#include "gui/app/prompter.h"

#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTableWidget>
#include <QToolButton>

namespace qdx {

namespace {

// The bare caption, used alone or as the prefix of a contract's caption; textFor picks one of its
// two spellings.
QString plainCaption() { return textFor("期指綜合係數", "期指综合系数"); }

} // namespace

QString futuresSynthesisCaption(const QString& displayName)
{
    // For example, an empty name gives the bare caption, and the name X gives the bare caption
    // followed by "(X)".
    return displayName.isEmpty() ? plainCaption() : plainCaption() + u'(' + displayName + u')';
}

// Slot and region go into the picture, where the renderer and the code-page lookup read them.
// Qt::Window makes the widget top-level even though it has a parent.
TFormFuturesSynthesis::TFormFuturesSynthesis(int slot, Region region, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), prompter_(prompter)
{
    picture_.slot = slot;
    picture_.region = region;
    setObjectName(QStringLiteral("FormFuturesSynthesis%1").arg(slot));
    setWindowTitle(plainCaption());
    const QString hint = textFor("點這裡可以關閉聲響", "点这里可以关闭声响");
    setToolTip(hint);
    // Mouse tracking makes mouseMoveEvent fire with no button held. StrongFocus lets the arrow
    // keys reach keyPressEvent.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);

    // The button panel is in no layout of the window; updateCaption places it by hand at the
    // top-right corner.
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(0, 0, 0, 0);
    printButton_ = new QToolButton(panel_);
    printButton_->setObjectName(QStringLiteral("SpeedButtonPrinter"));
    printButton_->setText(textFor("列印", "列印"));
    printButton_->setToolTip(textFor("列印此畫面", "列印此画面"));
    listButton_ = new QToolButton(panel_);
    listButton_->setObjectName(QStringLiteral("SpeedButtonList"));
    listButton_->setText(textFor("明細", "明细"));
    listButton_->setToolTip(textFor("顯示／關閉歷史明細", "显示／关闭历史明细"));
    row->addWidget(printButton_);
    row->addWidget(listButton_);
    // printToPdf returns a bool, so a lambda drops that result for the clicked signal.
    connect(printButton_, &QToolButton::clicked, this, [this] { printToPdf(); });
    connect(listButton_, &QToolButton::clicked, this, &TFormFuturesSynthesis::toggleHistory);

    // The history grid is read-only and headerless, and it starts hidden. fitHistoryGrid sets its
    // geometry instead of a layout.
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("StringGridShowHistory"));
    grid_->setToolTip(hint);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setStyleSheet(QStringLiteral("QTableWidget { background: yellow; }"));
    grid_->hide();
    // Qt lets the cell's row and column arguments be dropped, so a click on any cell emits the
    // window's clicked as a click on the window does.
    connect(grid_, &QTableWidget::cellClicked, this, &TFormFuturesSynthesis::clicked);

    resize(720, 560);
}

// The new rows replace the old ones. The caption is updated before redraw because it also decides
// whether the list button shows.
void TFormFuturesSynthesis::load(const QList<FuturesRow>& rows, const QString& displayName)
{
    picture_.rows = rows;
    picture_.displayName = displayName;
    updateCaption();
    redraw();
}

// The counter goes up before the comparison, so the first call sees first == true. The grid is
// rebuilt from scratch: history.columns columns and one table row per history row. A shorter row
// leaves blank cells. Each cell is decoded with the code page of the window's region.
bool TFormFuturesSynthesis::loadHistory(const FuturesHistory& history)
{
    ++historyLoads_;
    const bool first = historyLoads_ == 1;
    grid_->clear();
    grid_->setColumnCount(history.columns);
    grid_->setRowCount(int(history.rows.size()));
    for (int r = 0; r < history.rows.size(); ++r) {
        for (int c = 0; c < history.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(decodeCodePage(history.rows[r][c], codePageFor(picture_.region)));
            // The second row (index 1) is drawn white on red.
            if (r == 1) {
                item->setForeground(Qt::white);
                item->setBackground(Qt::red);
            }
            grid_->setItem(r, c, item);
        }
    }
    fitHistoryGrid();
    // When no alert is raised, alertMessage_ keeps the message of the last alert.
    if (!historyRaisesAlert(history, first, picture_.region))
        return false;
    // The message is stored before the emit, so alertMessage() already returns it to anyone
    // handling the signal.
    alertMessage_ = futuresAlertMessage(picture_.region);
    Q_EMIT alertRaised(alertMessage_);
    return true;
}

void TFormFuturesSynthesis::toggleHistory()
{
    // The grid is refitted each time it is shown, because the window may have been resized while
    // the grid was hidden.
    grid_->setVisible(!grid_->isVisible());
    if (grid_->isVisible())
        fitHistoryGrid();
}

void TFormFuturesSynthesis::fitHistoryGrid()
{
    QFont font = grid_->font();
    // The font size follows the window: the canvas font size comes from width and height, and the
    // grid size comes from that.
    font.setPointSize(futuresGridFontSize(futuresCanvasFontSize(width(), height())));
    grid_->setFont(font);
    const QFontMetrics metrics(font);
    // Each column as wide as its widest cell: the headings are shorter than
    // the times and states under them, which would be cut otherwise.
    int total = 0;
    for (int c = 0; c < grid_->columnCount(); ++c) {
        int w = 0;
        for (int r = 0; r < grid_->rowCount(); ++r) {
            const QTableWidgetItem* cell = grid_->item(r, c);
            w = std::max(w, metrics.horizontalAdvance(cell ? cell->text() : QString()));
        }
        // Each column gets 3 + 8 = 11 pixels of padding. For example, a widest cell of 60 px gives
        // a 71 px column and adds 72 to total, which counts one pixel per grid line.
        w += 3 + 8;
        grid_->setColumnWidth(c, w);
        total += w + 1;
    }
    for (int r = 0; r < grid_->rowCount(); ++r)
        grid_->setRowHeight(r, metrics.height() + 3);
    // The band rectangle comes from the last render, so this must run after renderer_.render has
    // laid out the picture.
    const QRect& bands = renderer_.layout().bands;
    // The grid starts at the chart's left edge and the top of the bands. Its width is total + 2,
    // cut to the window width minus 10, and never negative. Its height is the bands' height.
    grid_->setGeometry(FuturesChartLayout::kLeft, bands.top(), std::min(total + 2, std::max(0, width() - 10)),
                       std::max(0, bands.height()));
}

void TFormFuturesSynthesis::updateCaption()
{
    setWindowTitle(futuresSynthesisCaption(picture_.displayName));
    // The list button belongs to the contracts, which have a history.
    listButton_->setVisible(picture_.slot != 0);
    // adjustSize after the visibility change shrinks the panel to the buttons it now shows, so the
    // move leaves it 4 px from the right edge and 2 px from the top.
    panel_->adjustSize();
    panel_->move(width() - panel_->width() - 4, 2);
}

void TFormFuturesSynthesis::redraw()
{
    // Only marks the image stale and schedules a paint. Several calls before the next paint cost a
    // single render.
    dirty_ = true;
    update();
}

void TFormFuturesSynthesis::paintEvent(QPaintEvent*)
{
    if (dirty_ || image_.size() != size()) {
        // expandedTo(1, 1) keeps the image valid when the widget has zero size.
        image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        // The cursor is settled against the current row count before render reads its index.
        cursor_.settle(int(picture_.rows.size()));
        renderer_.render(image_, picture_, cursor_.index());
        dirty_ = false;
        // The bands may have moved in the new layout, so a visible grid is refitted.
        if (grid_->isVisible())
            fitHistoryGrid();
    }
    QPainter p(this);
    p.drawImage(0, 0, image_);
    const RowAxis& axis = renderer_.axis();
    // The line is drawn only when the axis has a positive step and the cursor index is in [0,
    // count). It is not part of image_, so picture() holds no cursor line.
    if (axis.step > 0 && cursor_.index() >= 0 && cursor_.index() < axis.count) {
        p.setPen(QPen(QColor(128, 128, 128), 3));
        const double x = axis.x(cursor_.index());
        p.drawLine(QPointF(x, renderer_.cursorTop()), QPointF(x, renderer_.chartBottom()));
    }
}

void TFormFuturesSynthesis::resizeEvent(QResizeEvent* event)
{
    // updateCaption moves the panel to the new right edge. redraw makes sure of a fresh render,
    // which paintEvent's size check would also start.
    QWidget::resizeEvent(event);
    updateCaption();
    redraw();
}

void TFormFuturesSynthesis::keyPressEvent(QKeyEvent* event)
{
    // Left gives -1, Right gives +1, and any other key gives 0 and goes to QWidget.
    const int delta = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (delta == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    cursor_.step(delta, int(picture_.rows.size()));
    redraw();
}

void TFormFuturesSynthesis::mouseMoveEvent(QMouseEvent* event)
{
    // Only moves inside the upper chart area move the cursor. Moving across the same row redraws
    // nothing unless follow returns true.
    const QPoint at = event->position().toPoint();
    if (!renderer_.layout().upper.contains(at))
        return;
    if (cursor_.follow(renderer_.axis().rowAt(at.x())))
        redraw();
}

void TFormFuturesSynthesis::mousePressEvent(QMouseEvent* event)
{
    // Each press, anywhere on the window, toggles the cursor's freeze state.
    cursor_.toggleFreeze();
    // A click on the window takes the focus off the grid, for the arrows.
    setFocus();
    Q_EMIT clicked();
    QWidget::mousePressEvent(event);
}

bool TFormFuturesSynthesis::printToPdf()
{
    // The question defaults to No, so nothing is printed unless the user agrees.
    const Question question{QStringLiteral("Question"),
                            textFor("是否要列印目前畫面內容？", "是否要列印目前画面内容？"), Answer::No};
    if (prompter_.ask(this, question) != Answer::Yes)
        return false;
    // A chooser set with setPdfPathChooser replaces the file dialog. An empty path, such as a
    // cancelled dialog, ends without writing.
    const QString path = choosePdfPath_ ? choosePdfPath_()
                                        : QFileDialog::getSaveFileName(this, windowTitle(), QString(),
                                                                       QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    // The window is grabbed as shown, panel and visible grid included.
    const QPixmap shot = grab();
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // A shot wider than it is tall prints landscape; a square one prints portrait.
    writer.setPageOrientation(shot.width() > shot.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&writer)) {
        prompter_.inform(this, errorCaption(), textFor("無法列印.", "无法列印."), PromptIcon::Error);
        return false;
    }
    const QRect page = painter.viewport();
    // The shot is scaled to fit the page with its aspect ratio kept. Setting the window to the
    // shot's rectangle maps its pixels onto that scaled viewport, so drawing at (0, 0) fills it.
    // For example, a 720×560 shot is limited by the page width.
    const QSize scaled = shot.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), scaled.width(), scaled.height());
    painter.setWindow(shot.rect());
    painter.drawPixmap(0, 0, shot);
    // Returns end()'s result, so a failure while finishing the file also gives false.
    return painter.end();
}

} // namespace qdx
