/*
 * Builds a tool window with one web pane between sunken bevels and a progress bar below, either
 * framed and focus-taking or a frameless, always-on-top pop-up with its own close button.
 * showBrowser loads the address the state hands out and places the window at the anchor's corner;
 * for the pop-up it also runs a fade in, pause and slide out whose end closes the window.
 * closeEvent empties the pane and tells the state, so the next show loads again.
 */
#include "gui/web/common_browser.h"

#include "core/text/text_mode.h"
#include "core/web/notice_fade.h"
#include "gui/web/null_web_pane.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QToolButton>

namespace qdx {

namespace {

// A one-pixel sunken line; fixing its thin side keeps the grid from giving it more room.
QFrame* bevel(QWidget* parent, bool horizontal)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    if (horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace

TCommonBrowser::TCommonBrowser(const CommonBrowserSetup& setup, WebPaneFactory panes, QWidget* anchor)
    : QWidget(anchor, setup.popUp ? Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                        | Qt::WindowDoesNotAcceptFocus
                                  : Qt::Tool),
      setup_(setup), state_(setup.nameSwitch), anchor_(anchor)
{
    setObjectName(setup.popUp ? QStringLiteral("NoticeBrowser") : QStringLiteral("ChatBrowser"));
    // Only the pop-up gets this, so its show() leaves the focus where it was.
    setAttribute(Qt::WA_ShowWithoutActivating, setup.popUp);
    if (!setup.popUp)
        setWindowTitle(textFor("線上客服", "在线客服"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    topBevel_ = bevel(this, true);
    leftBevel_ = bevel(this, false);
    rightBevel_ = bevel(this, false);
    // With no factory given, NullWebPane's factory builds the pane, so a factory is always called.
    pane_ = (panes ? panes : NullWebPane::factory())(this);
    pane_->widget()->setObjectName(QStringLiteral("CppWebBrowserCommon"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBarWithBrowser"));
    progress_->setTextVisible(false);
    progress_->setFixedHeight(kProgressHeight);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    grid->addWidget(topBevel_, 0, 0, 1, 3);
    grid->addWidget(leftBevel_, 1, 0);
    grid->addWidget(pane_->widget(), 1, 1);
    grid->addWidget(rightBevel_, 1, 2);
    grid->addWidget(progress_, 2, 0, 1, 3);
    // The page takes all the room the bevels and the progress bar leave.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    // The handler holds a QPointer, so a progress report that comes after the bar is gone does
    // nothing.
    pane_->setProgressHandler([bar = QPointer<QProgressBar>(progress_)](int percent) {
        if (bar)
            bar->setValue(percent);
    });

    if (setup.popUp) {
        // The pop-up has no frame: no bevels, and its own close button.
        topBevel_->hide();
        leftBevel_->hide();
        rightBevel_->hide();
        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("BitBtnClose"));
        close->setText(QStringLiteral("×"));
        close->setAutoRaise(true);
        close->setFixedSize(18, 18);
        connect(close, &QToolButton::clicked, this, &QWidget::close);
        close_ = close;
    }
    // The framed window cannot be made smaller than the browser size; the pop-up only starts at
    // it.
    resize(windowSizeFor(setup_.browserSize));
    if (!setup.popUp)
        setMinimumSize(windowSizeFor(setup_.browserSize));
    if (anchor_)
        anchor_->installEventFilter(this);
}

TCommonBrowser::~TCommonBrowser() = default;

QSize TCommonBrowser::windowSizeFor(QSize browser) const
{
    // The framed window adds one bevel pixel on each side and one on top: 330x250 gives 332x258
    // with the 7-pixel progress bar; the pop-up gives 330x257.
    const int bevels = setup_.popUp ? 0 : 1;
    return {browser.width() + 2 * bevels, browser.height() + kProgressHeight + bevels};
}

void TCommonBrowser::setBrowserWidth(int width)
{
    setup_.browserSize.setWidth(width);
    if (!setup_.popUp)
        setMinimumSize(windowSizeFor(setup_.browserSize));
}

void TCommonBrowser::showBrowser()
{
    // A pop-up shown again restarts invisible and at full size, undoing any shrink left from a
    // slide.
    if (setup_.popUp) {
        if (fade_)
            fade_->stop();
        setWindowOpacity(0.0);
        resize(windowSizeFor(setup_.browserSize));
    }
    // The state hands out an address only when one is due; with none, or a failed load, a framed
    // window stays where it is.
    const std::optional<QUrl> url = state_.takeAddressToLoad();
    if (url && pane_->navigate(*url)) {
        ++loads_;
        place();
    } else if (setup_.popUp) {
        // The pop-up always comes up at its corner.
        place();
    }
    show();
    if (!setup_.popUp) {
        raise();
        activateWindow();
    } else {
        startFade();
    }
}

void TCommonBrowser::place()
{
    if (!anchor_)
        return;
    const QRect inner(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    move(cornerPosition(inner, size(), setup_.corner));
    aimSlide();
}

void TCommonBrowser::startFade()
{
    using namespace notice_fade;
    // The group is made once, owned by the window; when it finishes the window closes.
    if (!fade_) {
        fade_ = new QSequentialAnimationGroup(this);
        connect(fade_, &QAbstractAnimation::finished, this, &QWidget::close);
    }
    // clear() deletes the last run's animations, so shrink_ must not keep pointing into them.
    fade_->clear();
    shrink_ = nullptr;
    const int fadeInMs = fadeInTicks() * kTickMs;
    auto* fadeIn = new QPropertyAnimation(this, "windowOpacity");
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->setDuration(fadeInMs);
    fade_->addAnimation(fadeIn);
    // The pause is what is left of kDisplayMs after the fade in, so the stay counts from the show.
    fade_->addPause(kDisplayMs - fadeInMs);

    // Sliding away: the top edge comes down while the bottom stays, and the
    // window fades, until it is too low or too faint to keep.
    const int ticks = slideOutTicks(height());
    slideDrop_ = ticks * kSlideStepPixels;
    auto* slide = new QParallelAnimationGroup;
    shrink_ = new QPropertyAnimation(this, "geometry");
    shrink_->setDuration(ticks * kTickMs);
    aimSlide();
    auto* fadeOut = new QPropertyAnimation(this, "windowOpacity");
    fadeOut->setDuration(ticks * kTickMs);
    fadeOut->setStartValue(1.0);
    // The opacity falls by kFadeOutStep out of 255 per tick and stops at zero.
    fadeOut->setEndValue(std::max(0, 255 - ticks * kFadeOutStep) / 255.0);
    slide->addAnimation(shrink_);
    slide->addAnimation(fadeOut);
    fade_->addAnimation(slide);
    fade_->start();
}

void TCommonBrowser::aimSlide()
{
    if (!shrink_)
        return;
    // Only the top edge moves: the end is the current rectangle with its top lowered by
    // slideDrop_.
    const QRect from = geometry();
    shrink_->setStartValue(from);
    shrink_->setEndValue(from.adjusted(0, slideDrop_, 0, 0));
}

void TCommonBrowser::closeEvent(QCloseEvent* event)
{
    // A close by the button or from outside stops a running fade, so it does not go on animating
    // the hidden window.
    if (fade_)
        fade_->stop();
    pane_->stop();
    pane_->clear();
    progress_->setValue(0);
    // The next show loads the page again.
    state_.closed();
    event->accept();
    QWidget::closeEvent(event);
}

void TCommonBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (close_) {
        // The close button sits 2 pixels inside the top-right corner and is raised above the pane
        // after each resize.
        close_->move(width() - close_->width() - 2, 2);
        close_->raise();
    }
}

bool TCommonBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // The pop-up follows its corner when the main window moves or is resized.
    if (watched == anchor_ && setup_.popUp && isVisible()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace qdx
