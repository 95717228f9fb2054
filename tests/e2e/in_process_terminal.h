#pragma once
// The terminal in the test's own process: the link, the session and the main
// window as the terminal builds them, with an address opener that opens
// nothing.
#include "gui/app/main_window.h"
#include "gui/app/url_opener.h"
#include "core/link/data_link.h"
#include "core/session/market_session.h"
#include "core/settings/scramble_settings.h"

namespace qdx::e2e {

class NullOpener : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

struct Terminal {
    Terminal(AppConfig& config, const StartOptions& options, Prompter& prompter, UrlOpener& opener)
        : link(config, loadScrambleKeys(config.appKey())),
          session(config, loadScrambleKeys(config.appKey())),
          window((session.listenTo(link), config), options, prompter, opener, link, session)
    {
        window.show();
        window.startDeferredChain();
    }
    DataLink link;
    MarketSession session;
    TFormMainAP window;
};

} // namespace qdx::e2e
