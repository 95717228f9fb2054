/*
 * Builds a one-row bar above the flash chart, with buttons that open the strategy dialog, switch
 * the chart's mode, step and zoom the chart as if keys were pressed, set the density to its bounds
 * and resize the flash panel inside the client window. It also has a bold title naming the chart
 * and the instrument on show. The step and zoom buttons repeat while held: a single-shot timer
 * sends the key again and re-arms itself with the interval nextRepeatInterval gives. The title
 * refreshes after each flash paint and each page change, and a double click on it folds or unfolds
 * the panel. The bar keeps references to the window and the flash page, so both must outlive it.
 */
#include "gui/workspace/flash_tool_bar.h"

#include "core/flash/flash_viewport.h"
#include "core/text/text_mode.h"
#include "core/workspace/flash_panel_size.h"
#include "core/workspace/key_repeat.h"
#include "core/workspace/workspace_caption.h"
#include "gui/charts/chart_view.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/flash_chart_page.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace qdx {

namespace {

// The bounds the ++ and -- buttons pass straight to setDensity, skipping the stepwise Up and Down
// keys.
constexpr int kDensityLargest = 500;
constexpr int kDensitySmallest = 1;

} // namespace

FlashToolBar::FlashToolBar(TFormClient& client, FlashChartPage& flash, Region region, QWidget* parent)
    : QWidget(parent), client_(client), flash_(flash), region_(region)
{
    setObjectName(QStringLiteral("PanelTransactionToolsBar"));
    // One row high; the chart below takes the rest of the panel.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 0, 1, 0);
    row->setSpacing(1);

    QToolButton* wizard = addButton("SpeedButtonWizard", textFor("精靈", "精灵"),
                                    textFor("程式交易精靈，高頻交易", "程式交易精灵，高频交易"));
    connect(wizard, &QToolButton::clicked, &flash_, &FlashChartPage::openDecisionSetup);

    title_ = new QLabel(textFor("閃電圖", "闪电图"), this);
    title_->setObjectName(QStringLiteral("PanelTransactionTitle"));
    title_->setTextFormat(Qt::PlainText);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // The filter sends double clicks on the title to eventFilter, where they fold the panel.
    title_->installEventFilter(this);
    layout()->addWidget(title_);
    // With stretch 1 the title takes the row's spare width, so the wizard button stays at the left
    // end and every later button packs to the right.
    row->setStretchFactor(title_, 1);

    const struct {
        const char* name;
        const char* traditional;
        const char* simplified;
        const char* hint;
        const char* hintGb;
    } modes[] = {
        {"SpeedButtonTransactionAll", "全", "全", "閃電圖，決策，逐筆", "闪电图，决策，逐笔"},
        {"SpeedButtonTransactionFunc1", "決", "决", "閃電圖，決策", "闪电图，决策"},
        {"SpeedButtonTransactionFunc2", "逐", "逐", "閃電圖，逐筆", "闪电图，逐笔"},
        {"SpeedButtonTransactionFunc3", "閃", "闪", "閃電圖", "闪电图"},
    };
    // The mode passed to setMode is the row's position in the table, 0 to 3.
    for (int mode = 0; mode < 4; ++mode) {
        QToolButton* button = addButton(modes[mode].name, textFor(modes[mode].traditional, modes[mode].simplified),
                                        textFor(modes[mode].hint, modes[mode].hintGb));
        connect(button, &QToolButton::clicked, this, [this, mode] {
            flash_.chart().setMode(mode);
            flash_.view().update();
            // Each click beeps, even when the chart is already in that mode.
            QApplication::beep();
        });
    }

    addRepeating("SpeedButtonLeftMove", QStringLiteral("◀"), textFor("往前一筆", "往前一笔"), ChartKey::Left);
    addRepeating("SpeedButtonRightMove", QStringLiteral("▶"), textFor("向後一筆", "向后一笔"), ChartKey::Right);
    QToolButton* last = addButton("SpeedButtonGotoLast", QStringLiteral("▶|"),
                                  textFor("移動到最新(後)資料", "移动到最新(后)资料"));
    // The jump to the newest rows is sent once per click and does not repeat.
    connect(last, &QToolButton::clicked, this, [this] { sendKey(ChartKey::End); });
    addRepeating("SpeedButtonDensityPlus", QStringLiteral("+"), textFor("閃電圖放大", "闪电图放大"), ChartKey::Up);
    addRepeating("SpeedButtonDensityMinus", QStringLiteral("-"), textFor("閃電圖縮小", "闪电图缩小"), ChartKey::Down);
    const struct {
        const char* name;
        const char* text;
        const char* hint;
        const char* hintGb;
        int density;
    } limits[] = {{"SpeedButtonZoomInLimit", "++", "閃電圖放到最大", "闪电图放到最大", kDensityLargest},
                  {"SpeedButtonZoomOutLimit", "--", "閃電圖縮到最小", "闪电图缩到最小", kDensitySmallest}};
    for (const auto& limit : limits) {
        QToolButton* button =
            addButton(limit.name, QString::fromUtf8(limit.text), textFor(limit.hint, limit.hintGb));
        // The density is captured by value because the table is local to the constructor.
        connect(button, &QToolButton::clicked, this, [this, density = limit.density] {
            flash_.chart().setDensity(density);
            flash_.view().update();
        });
    }

    const struct {
        const char* name;
        const char* text;
        const char* hint;
        const char* hintGb;
        PanelSize size;
    } sizes[] = {{"SpeedButtonTransactionWinMax", "▲", "閃電圖放到最大", "闪电图放到最大", PanelSize::Largest},
                 {"SpeedButtonTransactionWinCenter", "■", "閃電圖半屏顯示", "闪电图半屏显示", PanelSize::Half},
                 {"SpeedButtonTransactionWinMin", "▼", "閃電圖縮到最小", "闪电图缩到最小", PanelSize::Smallest}};
    for (const auto& size : sizes) {
        QToolButton* button = addButton(size.name, QString::fromUtf8(size.text), textFor(size.hint, size.hintGb));
        // The size is captured by value for the same reason.
        connect(button, &QToolButton::clicked, this, [this, s = size.size] { sizePanel(s); });
    }

    repeatTimer_.setObjectName(QStringLiteral("TimerMoveArrowKey"));
    // Single-shot because repeat() starts the timer again, each time with a new interval.
    repeatTimer_.setSingleShot(true);
    connect(&repeatTimer_, &QTimer::timeout, this, &FlashToolBar::repeat);
    connect(&flash_, &FlashChartPage::painted, this, &FlashToolBar::refreshTitle);
    connect(&client_, &TFormClient::pageShown, this, &FlashToolBar::refreshTitle);
    refreshTitle();
}

QToolButton* FlashToolBar::addButton(const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    layout()->addWidget(button);
    return button;
}

void FlashToolBar::addRepeating(const char* name, const QString& text, const QString& hint, ChartKey key)
{
    QToolButton* button = addButton(name, text, hint);
    // A press sends the key at once, stores it in held_ for the timer and arms the first interval;
    // release stops the timer. The key is therefore sent once per press and once more per tick
    // while the button is held.
    connect(button, &QToolButton::pressed, this, [this, key] {
        held_ = key;
        sendKey(key);
        interval_ = kFirstRepeatInterval;
        repeatTimer_.start(interval_);
    });
    connect(button, &QToolButton::released, &repeatTimer_, &QTimer::stop);
}

void FlashToolBar::repeat()
{
    // held_ is the key of the repeating button pressed last.
    sendKey(held_);
    interval_ = nextRepeatInterval(interval_);
    repeatTimer_.start(interval_);
}

void FlashToolBar::sendKey(ChartKey key)
{
    // Counts every key sent, repeats and the End jump included.
    ++keysSent_;
    flash_.chart().key(key);
    flash_.view().update();
}

void FlashToolBar::sizePanel(PanelSize size)
{
    // Each height comes from the current space; setFlashPanelHeight also keeps the percentage the
    // new height makes.
    const FlashPanelSpace space = client_.flashPanelSpace();
    switch (size) {
    case PanelSize::Largest: client_.setFlashPanelHeight(flashPanelMaxHeight(space)); break;
    case PanelSize::Half: client_.setFlashPanelHeight(flashPanelHalfHeight(space)); break;
    case PanelSize::Smallest: client_.setFlashPanelHeight(flashPanelMinHeight(space)); break;
    }
}

void FlashToolBar::toggleFolded()
{
    const FlashPanelSpace space = client_.flashPanelSpace();
    // A panel above its minimum folds to the minimum, and one at the minimum opens to half: with a
    // minimum of 40 pixels, 41 folds and 40 opens.
    sizePanel(client_.flashPanelHeight() > space.minimum ? PanelSize::Smallest : PanelSize::Half);
}

void FlashToolBar::refreshTitle()
{
    const QString caption = textFor("閃電圖", "闪电图");
    const QString instrument = instrumentTitle(client_.currentStock(), region_);
    // An empty instrument title leaves the bare caption, with no trailing space.
    title_->setText(instrument.isEmpty() ? caption : caption + QLatin1Char(' ') + instrument);
}

bool FlashToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is consumed here, and any other event passes on to the base filter.
    if (watched == title_ && event->type() == QEvent::MouseButtonDblClick) {
        toggleFolded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qdx
