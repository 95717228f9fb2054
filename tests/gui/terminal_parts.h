#pragma once
// The link and the session a main window is built with, made the way the
// terminal makes them; widget tests drive the session (or the link) directly.
#include "core/config/app_config.h"
#include "core/link/data_link.h"
#include "core/session/market_session.h"
#include "core/settings/scramble_settings.h"

namespace qdx {

struct TerminalParts {
    explicit TerminalParts(AppConfig& config)
        : link(config, loadScrambleKeys(config.appKey())), session(config, loadScrambleKeys(config.appKey()))
    {
        session.listenTo(link);
    }
    DataLink link;
    MarketSession session;
};

} // namespace qdx
