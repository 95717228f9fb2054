/*
 * Hosts one server web page in a workspace tab: a pane from the environment's factory over a thin
 * progress bar. Addresses come from the key table with a context of region, account, exchange day
 * and a key number; load builds the address once with key number 0 to compare with the last load
 * and, only when it differs, again with a drawn key number to navigate. setCurrentStock and enter
 * go through load, while showLink and blank set the remembered address directly.
 */
#include "gui/workspace/workspace_web_page.h"

#include "core/workspace/function_page.h"
#include "gui/web/null_web_pane.h"

#include <QDate>
#include <QPointer>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace qdx {

namespace {

struct KindNames {
    const char* sheet;
    const char* browser;
    const char* progress;
};

// VirtualMarket breaks out of the switch to the final return, which also takes any other value.
KindNames namesOf(WebPageKind kind)
{
    switch (kind) {
    case WebPageKind::Announcement:
        return {"TabSheetAnnouncement", "CppWebBrowserAnnouncement", "ProgressBarAnnouncement"};
    case WebPageKind::BasicData:
        return {"TabSheetBasic", "CppWebBrowserBasic", "ProgressBarWebBrowser"};
    case WebPageKind::Messages:
        return {"TabSheetMsg", "CppWebBrowserDJ", "ProgressBarDJ"};
    case WebPageKind::VirtualMarket:
        break;
    }
    return {"TabSheetVirtual", "CppWebBrowserVirtual", "ProgressBarVirtual"};
}

} // namespace

WorkspaceWebPage::WorkspaceWebPage(WebPageKind kind, WorkspaceWebEnvironment environment, QWidget* parent)
    : QWidget(parent), kind_(kind), environment_(std::move(environment))
{
    const KindNames names = namesOf(kind);
    setObjectName(QLatin1String(names.sheet));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pane_ = (environment_.panes ? environment_.panes : NullWebPane::factory())(this);
    pane_->widget()->setObjectName(QLatin1String(names.browser));
    layout->addWidget(pane_->widget(), 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QLatin1String(names.progress));
    progress_->setTextVisible(false);
    progress_->setFixedHeight(7);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    layout->addWidget(progress_);
    // The handler holds a QPointer, so a progress report after the bar is gone is dropped.
    pane_->setProgressHandler([bar = QPointer<QProgressBar>(progress_)](int percent) {
        if (bar)
            bar->setValue(percent);
    });
    // A virtual-market page that fails keeps what it showed.
    if (kind == WebPageKind::VirtualMarket)
        pane_->setErrorPageShown(false);
}

WorkspaceWebPage::~WorkspaceWebPage() = default;

PageComponent WorkspaceWebPage::component() const
{
    switch (kind_) {
    case WebPageKind::Announcement:
        return PageComponent::AnnouncementWeb;
    case WebPageKind::BasicData:
        return PageComponent::BasicDataWeb;
    case WebPageKind::Messages:
        return PageComponent::StockMessages;
    case WebPageKind::VirtualMarket:
        break;
    }
    return PageComponent::VirtualMarketWeb;
}

void WorkspaceWebPage::setCurrentStock(const STOCK_NAME& stock)
{
    // An instrument with an empty code is ignored by every kind.
    if (stock.codeBytes().isEmpty())
        return;
    if (kind_ == WebPageKind::BasicData)
        load(&stock);
    if (kind_ == WebPageKind::Messages) {
        // The edition's stock messages are the operator's page, the same for
        // every instrument.
        qInfo("stock messages %s: shown as a web page in this edition", stock.codeBytes().toByteArray().toHex().constData());
        // The message address ignores the instrument, so after its first load, load finds it
        // unchanged and does nothing.
        load(&stock);
    }
}

void WorkspaceWebPage::setKeyTable(const ServerKeyTable& table)
{
    table_ = table;
}

bool WorkspaceWebPage::hasAddress() const
{
    return hasWebPage(table_, kind_, environment_.region, environment_.futuresSpot);
}

void WorkspaceWebPage::enter(const STOCK_NAME* current)
{
    // The basic-data page needs an instrument to build its address; the other kinds load with
    // current null.
    if (kind_ == WebPageKind::BasicData && !current)
        return;
    load(current);
}

bool WorkspaceWebPage::showLink(const QString& address)
{
    const std::optional<QUrl> url = webUrlFromEncoded(QUrl(address).toEncoded());
    // A link that is not http or https, or that the pane refuses, leaves the remembered address
    // and the count as they were.
    if (!url || !pane_->navigate(*url))
        return false;
    loaded_ = url->toString(QUrl::FullyEncoded);
    ++loads_;
    return true;
}

void WorkspaceWebPage::blank()
{
    pane_->stop();
    pane_->clear();
    // Clearing the remembered address makes the next enter load even an unchanged address.
    loaded_.clear();
    progress_->setValue(0);
}

WebAddressContext WorkspaceWebPage::context(int keyNumber) const
{
    WebAddressContext context;
    context.region = environment_.region;
    // No account callback gives an empty user id; no clock means the system clock gives the
    // exchange date, of which only the day (1 to 31) is passed.
    context.userId = environment_.account ? environment_.account() : QString();
    const QDate date = (environment_.clock ? *environment_.clock : SystemClock::instance()).exchangeDate();
    context.dayOfMonth = date.day();
    context.sid = keyNumber;
    context.secrets = environment_.settings.secrets;
    context.bareCodeHost = environment_.settings.bareCodeHost;
    return context;
}

std::optional<QUrl> WorkspaceWebPage::build(const STOCK_NAME* stock, int keyNumber) const
{
    if (!hasAddress())
        return std::nullopt;
    switch (kind_) {
    case WebPageKind::Announcement:
        return announcementAddress(table_, context(keyNumber));
    case WebPageKind::BasicData:
        return stock ? basicDataAddress(table_, *stock, context(keyNumber)) : std::nullopt;
    case WebPageKind::Messages:
        return messagePageAddress(table_);
    case WebPageKind::VirtualMarket:
        break;
    }
    return virtualMarketAddress(table_, context(keyNumber));
}

void WorkspaceWebPage::load(const STOCK_NAME* stock)
{
    // The same page with key number 0 tells whether anything but the random
    // key changed.
    const std::optional<QUrl> identity = build(stock, 0);
    if (!identity)
        return;
    const QString same = identity->toString(QUrl::FullyEncoded);
    // Example: basic data for one instrument loaded with key 7, then the same instrument again:
    // the key-0 address matches loaded_, so no key is drawn and nothing loads.
    if (same == loaded_)
        return;
    // The environment's key number when it supplies one, else a random one from 0 to
    // kQueryKeyCount minus one.
    const int keyNumber = environment_.drawKeyNumber ? environment_.drawKeyNumber()
                                                     : int(QRandomGenerator::global()->bounded(kQueryKeyCount));
    const std::optional<QUrl> url = build(stock, keyNumber);
    // A failed build or navigation leaves loaded_ unchanged, so the next call tries again.
    if (!url || !pane_->navigate(*url))
        return;
    loaded_ = same;
    ++loads_;
}

} // namespace qdx
