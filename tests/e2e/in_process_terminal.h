#pragma once
// The terminal in the test's own process: the link, the session and the main
// window as the terminal builds them, with an address opener that opens
// nothing.
#include "gui/app/main_window.h"
#include "gui/app/url_opener.h"
#include "core/link/data_link.h"
#include "core/session/market_session.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/settings/c_register.h"
#include "core/settings/scramble_settings.h"

#include <QDir>
#include <QWidget>

namespace qdx::e2e {

class NullOpener : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

// The China region with its work directory under root, pointed at the demo
// server on port; the user agreement was accepted before.
inline AppConfig demoChinaConfig(const QString& root, quint16 port)
{
    AppConfig config = defaultAppConfig(brandVariantFor(builtVariantRow()), TextMode::Gb);
    config.region = Region::China;
    config.workDir = chooseWorkDir(std::nullopt, config.variant, config.region, root + QStringLiteral("/data/qdx"));
    QDir().mkpath(config.workDir);
    config.fixedServer = parseFixedServer(QStringLiteral("127.0.0.1:%1").arg(port));
    C_REGISTER::writeOneText(config.appKey(), "Contract", "1");
    return config;
}

// The demo account.
inline StartOptions demoAccount()
{
    StartOptions options;
    options.account = QStringLiteral("demo");
    options.password = QStringLiteral("demo");
    return options;
}

// With QDX_SCREENSHOT_DIR set, a widget as it looks at a step is kept there.
inline void keepScreenshot(QWidget* widget, const char* name)
{
    const QString dir = qEnvironmentVariable("QDX_SCREENSHOT_DIR");
    if (!dir.isEmpty() && widget)
        widget->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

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
