/*
 * Builds the chat window and the notice pop-up as child windows of the anchor and keeps the chat
 * address in step with the server key table. The notice page is shown each time the session's
 * notice schedule fires. showChat does nothing while no qualifying chat address is known.
 */
#include "gui/app/common_browsers.h"

#include "core/session/market_session.h"
#include "gui/web/common_browser.h"

#include <QWidget>

namespace qdx {

namespace {

// Widths the key table may ask of the notice pop-up, in pixels.
constexpr int kMinNoticeWidth = 120;
constexpr int kMaxNoticeWidth = 1000;

} // namespace

CommonBrowsers::CommonBrowsers(QWidget& anchor, WebPaneFactory panes, MarketSession& session,
                               std::function<QString()> account)
    : QObject(&anchor), account_(std::move(account))
{
    chat_ = new TCommonBrowser({true, false, BrowserCorner::BottomLeft, {460, 350}}, panes, &anchor);
    notice_ = new TCommonBrowser({false, true, BrowserCorner::BottomRight, {330, 250}}, panes, &anchor);
    const ServerConfigOwner& config = session.serverConfig();
    // Applied once before connecting, so a table the session already holds takes effect at
    // start-up; hasChat_ starts false, so a qualifying table emits chatAvailableChanged(true)
    // here.
    applyKeyTable(config.keyTable());
    connect(&config, &ServerConfigOwner::keyTableChanged, this, &CommonBrowsers::applyKeyTable);
    connect(&session.noticeSchedule(), &NoticeSchedule::noticeDue, this, &CommonBrowsers::onNoticeDue);
}

CommonBrowsers::~CommonBrowsers() = default;

void CommonBrowsers::applyKeyTable(const ServerKeyTable& table)
{
    // A 10-character address counts as none: the browser gets an empty address and an open chat
    // window closes.
    const bool available = table.chatUrl && table.chatUrl->size() >= kMinChatAddressLength;
    chat_->setAddress(available ? *table.chatUrl : QString());
    if (!available && chat_->isVisible())
        chat_->close();
    // Emitted only on a change, so a table sent again with the same answer stays quiet.
    if (available != hasChat_) {
        hasChat_ = available;
        Q_EMIT chatAvailableChanged(available);
    }
}

void CommonBrowsers::showChat()
{
    if (!hasChat_)
        return;
    if (account_)
        chat_->setUserName(account_());
    chat_->showBrowser();
}

void CommonBrowsers::showNotice(const QString& address)
{
    notice_->setAddress(address);
    notice_->showBrowser();
}

void CommonBrowsers::onNoticeDue(const NoticeSetting& notice)
{
    // One notice at a time: a due notice while one is on screen waits for
    // the next interval.
    if (notice_->isVisible())
        return;
    // Zero or less keeps the pop-up's current width; otherwise e.g. 1500 becomes 1000 and 80
    // becomes 120.
    if (notice.width > 0)
        notice_->setBrowserWidth(std::clamp(notice.width, kMinNoticeWidth, kMaxNoticeWidth));
    showNotice(notice.page);
}

} // namespace qdx
