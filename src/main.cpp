// qdx-terminal: fixes the build row, the region and the script, guards against
// a second instance, builds the link, the session and the main window and
// runs the event loop.
#include "gui/app/main_window.h"
#include "gui/app/prompter.h"
#include "gui/app/url_opener.h"
#include "core/config/command_line.h"
#include "core/link/data_link.h"
#include "core/session/market_session.h"
#include "core/config/single_instance.h"
#include "core/settings/startup_settings.h"
#include "core/settings/c_register.h"
#include "core/settings/scramble_settings.h"
#include "core/shell/startup_trace.h"
#include "core/shell/unix_signal_watcher.h"
#include "core/text/script_convert.h"
#include "core/text/text_mode.h"
#include "gui/web/webengine_pane.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

using namespace qdx;

namespace {

// Writes the main window to a PNG and closes it (the demo on a machine without
// a display, and start-up measurements).
void scheduleScreenshot(TFormMainAP& window, const StartOptions& options)
{
    if (options.screenshotPath.isEmpty() && options.quitAfterMs <= 0)
        return;
    const int delay = options.quitAfterMs > 0 ? options.quitAfterMs : 4000;
    QTimer::singleShot(delay, &window, [&window, path = options.screenshotPath] {
        if (!path.isEmpty()) {
            const QPixmap picture = window.grab();
            if (picture.save(path))
                QTextStream(stdout) << "screenshot written to " << path << Qt::endl;
            else
                QTextStream(stderr) << "cannot write screenshot " << path << Qt::endl;
        }
        window.close();
    });
}

} // namespace

int main(int argc, char** argv)
{
    // First of all: the password leaves the environment before any thread,
    // web engine helper or other program can inherit it.
    const QString unattendedPassword = takeUnattendedPassword();
    // Help and version need neither a display nor the settings store.
    QStringList commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine << QString::fromLocal8Bit(argv[i]);
    if (const auto info = informationText(commandLine, QStringLiteral(QDX_VERSION))) {
        QTextStream(stdout) << *info;
        return 0;
    }
    startStartupTrace();
    prepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("qdx"));
    QCoreApplication::setApplicationName(QStringLiteral("qdx-terminal"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.qdx.Terminal"));   // the installed desktop entry

    const BrandVariant variant = brandVariantFor(builtVariantRow());
    const TextMode textMode = detectSystemTextMode();
    setCurrentTextMode(textMode);

    // Reports of the settings store go to the log until the window exists.
    QtPrompter prompter;
    QStringList startupProblems;
    C_REGISTER::setErrorReporter([&startupProblems](const QString& message) {
        startupProblems << message;
    });

    SingleInstanceGuard guard(variant.mutexName);
    if (!variant.mutexName.isEmpty() && !guard.acquire()) {
        guard.askRunningInstanceToRaise();
        return 0;
    }

    AppConfig config = defaultAppConfig(variant, textMode);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    StartOptions options = applyCommandLine(config, arguments);
    options.password = unattendedPassword;
    for (const QString& unknown : options.unknown)
        QTextStream(stderr) << "ignored argument: " << unknown << Qt::endl;

    const QString dataRoot = QDir(QStandardPaths::writableLocation(
                                      QStandardPaths::GenericDataLocation))
                                 .filePath(QStringLiteral("qdx"));
    const StartupReport report = loadStartupSettings(config, dataRoot, loadScrambleKeys(config.appKey()));
    startupProblems << report.problems;

    DesktopUrlOpener urlOpener;
    // The link talks to the server; the session owns what the server sends.
    DataLink link(config, loadScrambleKeys(config.appKey()));
    MarketSession session(config, loadScrambleKeys(config.appKey()));
    session.listenTo(link);
    TFormMainAP window(config, options, prompter, urlOpener, link, session, webEnginePaneFactory());
    QObject::connect(&guard, &SingleInstanceGuard::raiseRequested, &window,
                     &TFormMainAP::bringToFront);
    UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &UnixSignalWatcher::terminationRequested, &window,
                     [&window](int) { window.close(); });
    C_REGISTER::setErrorReporter([&window, &prompter](const QString& message) {
        prompter.inform(&window, QStringLiteral("ERROR"), message, PromptIcon::Error);
    });

    window.show();
    // Say once, after the window is up, what start-up could not do.
    if (!startupProblems.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, &prompter, startupProblems] {
            prompter.inform(&window, errorCaption(), startupProblems.join(QLatin1Char('\n')),
                            PromptIcon::Warning);
        });
    }
    window.startDeferredChain();
    scheduleScreenshot(window, options);
    return app.exec();
}
