#pragma once
// Fills a workspace window with its components: the quote board, the two
// minute charts, the day chart, the stock message card, the minute profit
// study, the large tick chart with the flash chart under it and the small
// tick chart in the side column, the server pages the key table names, all fed through the window's request sink
// and data router. The window ends on its quote page with no instrument
// chosen.
#include "core/config/app_config.h"
#include "core/config/clock.h"
#include "gui/web/web_pane.h"

#include <QString>
#include <functional>

namespace qdx {

class SoundSink;
class MarketSession;
class StockTable;
class TFormClient;
class WorkspaceCommands;

struct WorkspaceSetup {
    const AppConfig& config;
    const StockTable& table;
    const Clock& clock;
    int firstMinutes = 10;    // the first minute page's bar length
    int secondMinutes = 20;
    SoundSink* sound = nullptr;   // the study's beep; null: the desktop's own
    // Where the stock name list finds its sources; without one the list
    // only takes lists handed to it.
    MarketSession* session = nullptr;
    // The login's account name, for the strategy dialog's history ranking
    // and the server pages' addresses.
    std::function<QString()> account;
    // Opens the common stock list window from the name list's menu.
    std::function<void()> showCommonLists;
    // Shows a futures synthesis window from the name list's menu (Taiwan).
    std::function<void(const QByteArray& code)> showFuturesSynthesis;
    // Builds the browsers of the server pages (F9-F11); null: panes that
    // show the address as text.
    WebPaneFactory webPanes;
    // The main window's commands the tool bar runs; without one the tool
    // bar's command buttons stay disabled.
    WorkspaceCommands* commands = nullptr;
};

void fillWorkspace(TFormClient& client, const WorkspaceSetup& setup);

} // namespace qdx
