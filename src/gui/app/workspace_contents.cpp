/*
 * Fills a new TFormClient with its function pages and wires them to the session, to the client and
 * to each other. fillWorkspace creates each page with the window's region, stock table, request
 * sink and cache settings and hands it to the client; the order matters, because pages hosted
 * later decide the active page. Once the pages exist, addStockNameList connects the name list to
 * the quote board and the session, and followKeyTable shows or hides the web pages as the server
 * key table changes. addControls comes last and adds the tool bars, the minute menu, the slider
 * and the layout keeper, because they act on pages that must already be there.
 */
#include "gui/app/workspace_contents.h"

#include "core/quotes/quote_column_setting.h"
#include "core/session/market_session.h"
#include "core/settings/scramble_settings.h"
#include "gui/charts/flash_chart_renderer.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/day_chart_page.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/flash_tool_bar.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/minute_count_menu.h"
#include "gui/workspace/minute_profit_page.h"
#include "gui/workspace/quote_board_page.h"
#include "gui/workspace/small_tick_slider.h"
#include "gui/workspace/stock_message_card.h"
#include "gui/workspace/stock_name_list_panel.h"
#include "gui/workspace/tick_chart_page.h"
#include "gui/workspace/trading_performance_page.h"
#include "gui/workspace/workspace_commands.h"
#include "gui/workspace/workspace_layout_keeper.h"
#include "gui/workspace/workspace_tool_bar.h"
#include "gui/workspace/workspace_web_page.h"

#include <QVBoxLayout>

#include <memory>

namespace qdx {

namespace {

// A display board goes through the market's lists: the next one whenever
// the board has shown the last row of the one before.
void runDisplayBoard(StockNameListPanel& names, QuoteBoardPage& quotes, MarketSession& session,
                     const StockTable& table, const AppConfig& config)
{
    // The quote board is switched into display-board mode with the configured rotation time in
    // seconds.
    quotes.setDisplayBoard(true, config.pageRotationSeconds);
    // shown holds the index of the list last shown, -1 before any. It sits on the heap and is
    // shared by the lambdas, which outlive this function.
    auto shown = std::make_shared<int>(-1);
    const Region region = config.region;
    // names and table are captured by reference, so both must stay alive as long as names, which
    // is the context object of the connections below.
    const auto showNext = [&names, &table, region, shown] {
        // When nextDisplayBoardList gives no list after *shown, nothing changes and the board
        // keeps its current list.
        if (const std::optional<DisplayBoardList> next = nextDisplayBoardList(table, region, *shown)) {
            *shown = next->index;
            names.chooseList(next->choice, next->title);
        }
    };
    if (table.isLoaded())
        showNext();
    QObject::connect(&quotes, &QuoteBoardPage::displayListEnded, &names, showNext);
    // Until a table was in, there was nothing to show.
    QObject::connect(&session, &MarketSession::stockTableLoaded, &names, [showNext, shown] {
        // Only the first table load starts the rotation; later loads leave a running rotation
        // alone.
        if (*shown < 0)
            showNext();
    });
}

void addStockNameList(TFormClient& client, const WorkspaceSetup& setup, QuoteBoardPage* quotes)
{
    // The panel is registered as the StockNameList page and becomes the side panel, on the right
    // when stockNameRight is set.
    auto* names = new StockNameListPanel(setup.config, client.requests(), client.tag());
    client.setPage(PageComponent::StockNameList, names);
    client.setSidePanel(names, setup.config.stockNameRight);
    // Without a session, no list sources, first list or refresh connections are set up.
    if (MarketSession* session = setup.session) {
        names->setSources(NameListData{
            setup.config.region, &setup.table, &session->watchLists(), [session](RankingSource source) {
                // Selected-stock sources read selectedStocksPayload, real-time or not according to
                // the source; every other source reads the list payload for its reply type.
                return replyTypeOf(source) == ReplyType::SelectedStocks
                           ? session->selectedStocksPayload(isRealTimeSelection(source))
                           : session->listPayload(replyTypeOf(source));
            },
            [session] { return session->serverConfig().classLists(); },
            [session, region = setup.config.region] {
                // The sources are built on each call, so the futures menu sees the session's
                // current table, exchanges and spot market names.
                return FuturesMenuSources{&session->stockTable(), session->exchanges(), session->spotMarketNames(),
                                          region};
            },
            setup.showCommonLists, setup.showFuturesSynthesis});
        const StockTable* table = &setup.table;
        // A display board picks its own lists, so only a normal window opens the first watch list,
        // and only when the table is already loaded.
        if (!setup.config.displayBoard && setup.table.isLoaded()) {
            // A window starts with the first watch list (all instruments when it is empty).
            names->chooseList(watchList(session->watchLists(), 0, setup.table));
        }
        // A new table and changed stock states both refresh the list against setup.table, through
        // a stored pointer; the table must outlive names.
        QObject::connect(session, &MarketSession::stockTableLoaded, names, [names, table] { names->refreshList(*table); });
        QObject::connect(session, &MarketSession::stockStatesChanged, names, [names, table] { names->refreshList(*table); });
    }
    // From here on a chosen list also fills the quote board.
    QObject::connect(names, &StockNameListPanel::listChosen, quotes,
                     [quotes](const std::vector<STOCK_NAME>& stocks, const QString& title) {
                         quotes->setTitle(title);
                         quotes->setRows(stocks);
                     });
    // The rotation starts only after listChosen is connected, so the first display list also fills
    // the quote board.
    if (setup.session && setup.config.displayBoard)
        runDisplayBoard(*names, *quotes, *setup.session, setup.table, setup.config);
    // The slider is looked up with findChild at the time the side changes, because addControls
    // creates it after this function runs.
    QObject::connect(names, &StockNameListPanel::sideChanged, &client, [&client](bool onRight) {
        if (auto* slider = client.findChild<SmallTickSlider*>())
            slider->setTowardsRight(onRight);
    });
    QObject::connect(names, &StockNameListPanel::stockChosen, &client, [&client](const STOCK_NAME& stock) {
        // Chosen on the quote page, the instrument opens on the tick page.
        if (client.activePage() == FunctionPage::Quote)
            client.showStockOnPage(stock, FunctionPage::Tick);
        else
            client.showStock(stock);
    });
    // The client's step requests move through the panel's list, and the panel's notices go out
    // through the client's notice.
    QObject::connect(&client, &TFormClient::listStepRequested, names, &StockNameListPanel::stepBy);
    QObject::connect(names, &StockNameListPanel::notice, &client, &TFormClient::notice);
    QObject::connect(names, &StockNameListPanel::sideChanged, &client,
                     [&client, names](bool onRight) { client.setSidePanel(names, onRight); });
}

// The server pages (F9-F11, and F6 in the futures-spot edition, where the
// operator's message page takes the place of the stock message card). Each
// page's tab shows while the key table names
// its address; a page loads when it is entered and, for the basic-data page,
// when its instrument changes; closing the window empties them.
std::vector<WorkspaceWebPage*> hostWebPages(TFormClient& client, const WorkspaceSetup& setup)
{
    // All the web pages share one environment, whose address settings are read once per window
    // from the app key.
    const WorkspaceWebEnvironment environment{setup.webPanes, setup.config.region, setup.config.futuresSpot(),
                                              loadWebAddressSettings(setup.config.appKey()), setup.account,
                                              &setup.clock, {}};
    std::vector<WorkspaceWebPage*> pages;
    // Three pages are always hosted; the message page is added only in the futures-spot edition.
    std::vector<WebPageKind> kinds{WebPageKind::Announcement, WebPageKind::BasicData, WebPageKind::VirtualMarket};
    if (setup.config.futuresSpot())
        kinds.push_back(WebPageKind::Messages);
    for (WebPageKind kind : kinds) {
        auto* page = new WorkspaceWebPage(kind, environment);
        client.hostComponent(page->component(), page, page);
        pages.push_back(page);
    }
    return pages;
}

void followKeyTable(TFormClient& client, const std::vector<WorkspaceWebPage*>& pages, MarketSession* session)
{
    // apply copies the vector of page pointers and holds client by reference. It runs once now,
    // and again on every key table change when there is a session.
    const auto apply = [&client, pages](const ServerKeyTable& table) {
        for (WorkspaceWebPage* page : pages) {
            page->setKeyTable(table);
            // homePage is dereferenced without a check, so every web page component must map to a
            // function page.
            const FunctionPage home = *homePage(page->component());
            // A page with no address loses its tab, and if it is the page on screen the client
            // falls back to the quote page.
            client.setPageHidden(home, !page->hasAddress());
            if (!page->hasAddress() && client.activePage() == home)
                client.showPage(FunctionPage::Quote);
        }
    };
    // Without a session, a default-constructed key table is applied once and never updated.
    apply(session ? session->serverConfig().keyTable() : ServerKeyTable{});
    if (session)
        QObject::connect(&session->serverConfig(), &ServerConfigOwner::keyTableChanged, &client, apply);
    // Entering a web page's function page loads that page with the client's current stock; the
    // other pages are left as they are.
    QObject::connect(&client, &TFormClient::pageShown, &client, [&client, pages](FunctionPage shown) {
        for (WorkspaceWebPage* page : pages)
            if (homePage(page->component()) == shown)
                page->enter(client.currentStock());
    });
    // When the window closes, every web page is blanked, whether it was shown or not.
    QObject::connect(&client, &TFormClient::closing, &client, [pages] {
        for (WorkspaceWebPage* page : pages)
            page->blank();
    });
}

// The tool bars, the minute menu, the small tick chart's slide and the
// layout that follows the window's size.
void addControls(TFormClient& client, const WorkspaceSetup& setup)
{
    const AppConfig& config = setup.config;
    WorkspaceCommands* commands = setup.commands;
    // A WorkspaceCommands parented to the client keeps the tool bar working without shared
    // commands, and is deleted with the window.
    if (!commands) {
        // Nothing registered: the command buttons stay disabled.
        commands = new WorkspaceCommands(&client);
    }
    client.setToolBar(new WorkspaceToolBar(client, *commands, config.region, config.futuresSpot()));
    // The flash tool bar is put at the top of the flash page's column, but only when the page
    // exists and its layout is a QVBoxLayout.
    if (FlashChartPage* flash = client.flashChart())
        if (auto* column = qobject_cast<QVBoxLayout*>(flash->layout()))
            column->insertWidget(0, new FlashToolBar(client, *flash, config.region));
    new MinuteCountMenu(client);
    auto* slider = new SmallTickSlider(client, config.stockNameRight);
    auto* layout = new WorkspaceLayoutKeeper(client, config.region, config.displayBoard);
    // Sliding the small tick chart makes the layout keeper lay the window out again.
    QObject::connect(slider, &SmallTickSlider::slid, layout, &WorkspaceLayoutKeeper::relayout);
}

} // namespace

void fillWorkspace(TFormClient& client, const WorkspaceSetup& setup)
{
    const AppConfig& config = setup.config;
    const Region region = config.region;
    // Every page receives this pointer to setup.table, so the table must stay alive as long as the
    // window does.
    const StockTable* table = &setup.table;
    RequestSink& requests = client.requests();
    const QString& workDir = config.workDir;
    // save and offline are the cache switches passed to each page's setCacheMode; the trading page
    // takes only workDir and offline.
    const bool save = config.saveForOffline;
    const bool offline = config.offline;
    client.setRegion(region);
    client.setStockTable(table);
    client.setFuturesSpot(config.futuresSpot());

    // Hosted first: the pages hosted after them decide the active page.
    const std::vector<WorkspaceWebPage*> webPages = hostWebPages(client, setup);

    auto* trading = new TradingPerformancePage(region, table, requests, config.appKey());
    trading->setCacheMode(workDir, offline);
    client.hostComponent(PageComponent::TradingPerformance, trading, trading);

    auto* day = new DayChartPage(region, table, requests, setup.clock);
    day->setCacheMode(workDir, save, offline);
    client.showDayChart(day);

    // The two minute pages differ only in their component and in the bar count taken from setup.
    auto* first = new MinuteChartPage(PageComponent::FirstMinuteChart, setup.firstMinutes, region, table, requests);
    auto* second = new MinuteChartPage(PageComponent::SecondMinuteChart, setup.secondMinutes, region, table, requests);
    for (MinuteChartPage* page : {first, second}) {
        page->setCacheMode(workDir, save, offline);
        // The manual-order notice is a futures-and-spot feature.
        page->chart().model().noticeEnabled = config.futuresSpot();
        // A minute page's manual-order notice goes out through the client's notice.
        QObject::connect(page, &MinuteChartPage::manualOrderNotice, &client, &TFormClient::notice);
    }
    client.showMinuteCharts(first, second);

    // The futures-spot edition has no stock message card, since its operator message web page
    // takes that place.
    if (!config.futuresSpot()) {
        auto* messages = new StockMessageCardPage(region, table, requests);
        messages->setCacheMode(workDir, save, offline);
        client.showStockMessages(messages);
    }

    auto* profit = new MinuteProfitPage(region, requests, setup.sound);
    client.hostComponent(PageComponent::MinuteProfit, profit, profit);
    // Coming from a minute page, the study offers that page's bar length.
    QObject::connect(&client, &TFormClient::pageShown, profit, [&client, profit](FunctionPage page) {
        // Only entering the trading page in minute-study mode sets the study's bar length.
        if (page == FunctionPage::Trading && client.performanceMode().minuteStudy)
            profit->selectPeriod(client.performanceMode().minuteCount);
    });

    // The same class serves the small tick chart below, which passes true as the first argument.
    auto* tick = new TickChartPage(false, region, table, requests, client.tag(), setup.clock);
    tick->setCacheMode(workDir, save, offline);
    client.showTickChart(tick);

    auto* flash = new FlashChartPage(region, requests);
    // Colouring by position is turned on only in the futures-spot edition.
    flash->renderer().setColourByPosition(config.futuresSpot());
    flash->setStrategyStore(config.appKey(), client.tag());
    QObject::connect(flash, &FlashChartPage::tradeCue, &client, &TFormClient::notice);
    QObject::connect(flash, &FlashChartPage::notice, &client, &TFormClient::notice);
    // The job host is read from the session on each call, so a later key table takes effect;
    // without a session it is empty.
    flash->setRankingServiceAccess(RankingServiceAccess{
        setup.account, [session = setup.session]() -> std::optional<QString> {
            return session ? session->keyTable().backgroundJobHost : std::nullopt;
        },
        loadScrambleKeys(config.appKey())});
    client.showFlashChart(flash);

    auto* small = new TickChartPage(true, region, table, requests, client.tag(), setup.clock);
    small->setCacheMode(workDir, save, offline);
    client.setSmallTickChart(small);

    auto* quotes = new QuoteBoardPage(region, client.tag(), requests, setup.clock);
    // Quote columns are loaded under the setup key, unlike the stores opened with the app key.
    quotes->setColumnMap(loadQuoteColumnMap(config.setupKey()));
    quotes->setCacheMode(workDir, save, offline);
    client.showQuoteBoard(quotes);

    // These three run last: the name list needs the quote board, the key table pass acts on web
    // pages that are already hosted, and the controls need the flash page.
    addStockNameList(client, setup, quotes);
    followKeyTable(client, webPages, setup.session);
    addControls(client, setup);
}

} // namespace qdx
