// Browser views are built when first shown: a hidden pane holds no view and
// keeps the address it was given, and the main window's panes (news bar,
// daily pop-up, login guide) appear only as each is shown.
#include "gui/app/main_window.h"
#include "terminal_parts.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/web/lazy_web_pane.h"
#include "gui/web/null_web_pane.h"
#include "gui/web/webengine_pane.h"
#include "core/config/clock.h"
#include "core/settings/c_register.h"
#include "core/text/text_mode.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

using namespace qdx;

namespace {

// Reports every address as opened and opens nothing.
class NoOpener : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

// Null panes that count how many were built and remember the last one.
struct CountingPanes {
    int built = 0;
    // Points at the pane most recently built. The returned unique_ptr passes ownership away, so
    // this pointer does not own it.
    WebPane* last = nullptr;

    // The lambda captures this, so this object must outlive every pane the factory builds.
    WebPaneFactory factory()
    {
        return [this](QWidget* parent) {
            auto pane = std::make_unique<NullWebPane>(parent);
            ++built;
            last = pane.get();
            return pane;
        };
    }
};

// A window as the terminal builds it, with panes that count themselves.
struct Window {
    // Members are built in declaration order, so config, prompter, opener, clock, panes and parts
    // all exist before window takes references to them.
    explicit Window(const QString& workDir)
        : config(makeConfig(workDir)), parts(config),
          window(config, StartOptions{}, prompter, opener, parts.link, parts.session, panes.factory(), clock)
    {
        clock.setExchangeDate(QDate(2026, 3, 18));
        window.show();
    }
    // Static because the member initialiser list calls it before config exists. It uses whatever
    // text mode init set.
    static AppConfig makeConfig(const QString& workDir)
    {
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), currentTextMode());
        config.workDir = workDir;
        return config;
    }
    AppConfig config;
    RecordingPrompter prompter;
    NoOpener opener;
    ManualClock clock;
    CountingPanes panes;
    TerminalParts parts;
    TFormMainAP window;
};

} // namespace

class LazyWebPaneTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini")
                                                   .arg(QDateTime::currentMSecsSinceEpoch())));
        setCurrentTextMode(TextMode::Gb);
    }

    // Two navigations before any show keep only the last address. While the pane stays hidden, no
    // QWebEngineView is built, even with its host shown.
    void realViewIsBuiltOnFirstShowWithTheQueuedAddress()
    {
        QWidget host;
        LazyWebPane pane(webEnginePaneFactory(), &host);
        QVERIFY(pane.navigate(QUrl("http://127.0.0.1:9/first")));
        QVERIFY(pane.navigate(QUrl("http://127.0.0.1:9/news")));   // the last address counts
        pane.widget()->hide();
        host.show();
        QVERIFY(host.findChildren<QWebEngineView*>().isEmpty());
        QVERIFY(!pane.realPane());
        QCOMPARE(pane.url(), QUrl("http://127.0.0.1:9/news"));

        // The first show builds exactly one view inside the pane's widget and loads the queued
        // address.
        pane.widget()->show();
        const QList<QWebEngineView*> views = host.findChildren<QWebEngineView*>();
        QCOMPARE(views.size(), 1);
        QCOMPARE(views.first()->parentWidget(), pane.widget());
        QCOMPARE(pane.realPane()->url(), QUrl("http://127.0.0.1:9/news"));

        // Shown again later: still the one view.
        pane.widget()->hide();
        // Hiding and showing again reuses that view.
        pane.widget()->show();
        QCOMPARE(host.findChildren<QWebEngineView*>().size(), 1);
    }

    // The host is shown without hiding the pane first, so the view is built at once and must
    // receive both stored settings.
    void settingsGivenBeforeTheFirstShowReachTheRealView()
    {
        QWidget host;
        LazyWebPane pane(webEnginePaneFactory(), &host);
        int progress = -1;
        pane.setProgressHandler([&progress](int percent) { progress = percent; });
        pane.setErrorPageShown(false);
        host.show();
        auto* view = host.findChild<QWebEngineView*>();
        QVERIFY(view);
        QVERIFY(!view->page()->settings()->testAttribute(QWebEngineSettings::ErrorPageEnabled));
        // Emitting loadProgress by hand checks that the handler set earlier is connected to the
        // view that was built later.
        Q_EMIT view->loadProgress(40);
        QCOMPARE(progress, 40);
    }

    void hiddenPaneAnswersLikeTheRealOne()
    {
        CountingPanes panes;
        QWidget host;
        LazyWebPane pane(panes.factory(), &host);
        // File, javascript, hostless and empty addresses are refused, just as the real pane
        // refuses them. The refused string is the failure message.
        for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "http://", ""})
            QVERIFY2(!pane.navigate(QUrl(refused)), refused);
        QVERIFY(pane.url().isEmpty());

        QVERIFY(pane.navigate(QUrl("https://h.example/page")));
        // Clearing drops the queued address, so the pane built on show starts with an empty URL.
        pane.clear();   // a cleared address is not loaded later
        pane.stop();
        QVERIFY(pane.url().isEmpty());
        host.show();
        // The counting factory builds one pane when the host shows.
        QCOMPARE(panes.built, 1);
        QVERIFY(panes.last->url().isEmpty());

        // Once built, calls reach the real pane.
        QVERIFY(pane.navigate(QUrl("https://h.example/later")));
        QCOMPARE(panes.last->url(), QUrl("https://h.example/later"));
        pane.clear();
        QVERIFY(panes.last->url().isEmpty());
    }

    void loginGuidePageComesWithTheLoginDialog()
    {
        Window w(dir_.path());
        C_REGISTER::writeOneText(w.config.appKey(), "Contract", "1");
        QCOMPARE(w.panes.built, 0);   // the news bar and the pop-up are hidden
        int builtBefore = -1;
        int builtShown = -1;
        // Stands in for the modal run. It shows the dialog to trigger any lazy build, records the
        // pane count before and after, then hides the dialog and returns Rejected.
        w.prompter.dialogHandlers << [&](QDialog& dialog) {
            builtBefore = w.panes.built;
            dialog.show();
            builtShown = w.panes.built;
            dialog.hide();
            return int(QDialog::Rejected);
        };
        // The dialog comes from the deferred chain, so QTRY_VERIFY waits for the event loop to
        // reach it.
        w.window.startDeferredChain();
        QTRY_VERIFY(builtShown >= 0);
        QCOMPARE(w.prompter.modalDialogs, QStringList{"TPasswordDlg"});
        QCOMPARE(builtBefore, 0);
        // The login guide page is built only when its dialog shows, not when it is created.
        QCOMPARE(builtShown, 1);
    }

    void newsAndPopupPagesComeWhenTheirPanesShow()
    {
        Window w(dir_.path());
        QCOMPARE(w.panes.built, 0);

        // The news bar shows once the server names its page.
        w.parts.session.applyReply(ReplyType::ServerConfig, "3;RBS_ROLLNEWS http://127.0.0.1:8080/news?a=1;");
        // The news bar shows as soon as the server names its page, so its pane is built at once.
        QCOMPARE(w.panes.built, 1);
        // The window appends "&Width=" and more to the server's address before navigating.
        QVERIFY(w.window.newsPane()->url().toString().startsWith("http://127.0.0.1:8080/news?a=1&Width="));
        QCOMPARE(w.panes.last->url(), w.window.newsPane()->url());

        // The daily pop-up's page when the pop-up shows.
        int builtBefore = -1;
        int builtShown = -1;
        QUrl shownUrl;
        w.prompter.dialogHandlers << [&](QDialog& dialog) {
            builtBefore = w.panes.built;
            dialog.show();
            builtShown = w.panes.built;
            shownUrl = w.panes.last->url();
            dialog.hide();
            return int(QDialog::Accepted);
        };
        // Repeats the news entry and adds the pop-up. The news pane exists already, so only the
        // pop-up page is built when its dialog shows: one pane before the dialog, two after.
        w.parts.session.applyReply(ReplyType::ServerConfig,
                                   "3;RBS_ROLLNEWS http://127.0.0.1:8080/news?a=1;"
                                   "RBS_BROWSERPOPUP http://127.0.0.1:8080/popup;");
        // Waits because the pop-up dialog comes up through the event loop.
        QTRY_COMPARE(w.prompter.modalDialogs.count("TOKBottomDlgShowMsg"), 1);
        QCOMPARE(builtBefore, 1);
        QCOMPARE(builtShown, 2);
        QCOMPARE(shownUrl, QUrl("http://127.0.0.1:8080/popup"));
    }
};

// A hand-written main replaces QTEST_MAIN, because Qt WebEngine needs Qt::AA_ShareOpenGLContexts
// set, and its environment prepared, before the QApplication is created.
int main(int argc, char** argv)
{
    prepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    LazyWebPaneTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "lazy_web_pane_test.moc"
