// The main window's common browsers: the chat window follows the key table's
// chat page and loads it once per change or after being closed; the notice
// pop-up comes up at the main window's bottom-right corner when the notice
// schedule says so, fades in, stays ten seconds from its show and slides away.
#include "gui/app/common_browsers.h"
#include "gui/app/main_window.h"
#include "terminal_parts.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/web/common_browser.h"
#include "gui/web/lazy_web_pane.h"
#include "gui/web/null_web_pane.h"
#include "core/settings/c_register.h"

#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;

namespace {

class NullOpener : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

// Counts the loads of every pane it makes.
struct CountingPanes {
    QList<QUrl> loads;
    WebPaneFactory factory()
    {
        return [this](QWidget* parent) {
            class Pane : public NullWebPane {
            public:
                Pane(QWidget* parent, QList<QUrl>& loads) : NullWebPane(parent), loads_(loads) {}
                bool navigate(const QUrl& url) override
                {
                    const bool ok = NullWebPane::navigate(url);
                    if (ok)
                        loads_.append(url);
                    return ok;
                }

            private:
                QList<QUrl>& loads_;
            };
            return std::make_unique<Pane>(parent, loads);
        };
    }
};

} // namespace

class CommonBrowserTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NullOpener opener_;
    RecordingPrompter prompter_;

    AppConfig makeConfig()
    {
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
        config.workDir = dir_.path();
        return config;
    }

private Q_SLOTS:
    void init()
    {
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini")
                                                   .arg(QDateTime::currentMSecsSinceEpoch())));
    }

    void chatWindowFollowsTheKeyTableAndLoadsOncePerChange()
    {
        AppConfig config = makeConfig();
        TerminalParts parts(config);
        CountingPanes panes;
        TFormMainAP window(config, StartOptions{}, prompter_, opener_, parts.link, parts.session, panes.factory());
        window.show();
        QSignalSpy available(window.commonBrowsers(), &CommonBrowsers::chatAvailableChanged);
        QVERIFY(!window.hasChatBrowser());
        window.showChatBrowser();
        QVERIFY(!window.commonBrowsers()->chat()->isVisible());

        const QByteArray brand = config.brandCode().toLatin1();
        QVERIFY(parts.session.serverConfig().apply("3;" + brand + "_CHAT_URL http://h/chat?room=1;"));
        QVERIFY(window.hasChatBrowser());
        QCOMPARE(available.size(), 1);
        QCOMPARE(available[0][0].toBool(), true);

        TCommonBrowser* chat = window.commonBrowsers()->chat();
        window.showChatBrowser();
        QVERIFY(chat->isVisible());
        QCOMPARE(panes.loads.size(), 1);
        // No login: the name is empty, but the field is there, after the
        // address's own query.
        QCOMPARE(panes.loads[0].toEncoded(), QByteArray("http://h/chat?room=1&Name="));
        QVERIFY(chat->minimumWidth() >= 460);

        // The same address again, and showing again, load nothing.
        QVERIFY(parts.session.serverConfig().apply("3;" + brand + "_CHAT_URL http://h/chat?room=1;"));
        window.showChatBrowser();
        QCOMPARE(panes.loads.size(), 1);
        // Closed and shown again: loaded again.
        chat->close();
        QVERIFY(!chat->isVisible());
        window.showChatBrowser();
        QCOMPARE(panes.loads.size(), 2);

        // A key table without the chat page, or with another scheme, takes
        // the window away.
        QVERIFY(parts.session.serverConfig().apply("3;" + brand + "_CHAT_URL javascript:alert(1);"));
        QVERIFY(!window.hasChatBrowser());
        QVERIFY(!chat->isVisible());
        QCOMPARE(available.size(), 2);
        window.showChatBrowser();
        QCOMPARE(panes.loads.size(), 2);
    }

    void noticePopUpFadesInStaysAndSlidesAway()
    {
        AppConfig config = makeConfig();
        TerminalParts parts(config);
        CountingPanes panes;
        TFormMainAP window(config, StartOptions{}, prompter_, opener_, parts.link, parts.session, panes.factory());
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        NoticeSetting notice;
        notice.page = QStringLiteral("http://h/notice");
        Q_EMIT parts.session.noticeSchedule().noticeDue(notice);
        TCommonBrowser* popup = window.commonBrowsers()->notice();
        QVERIFY(popup->isVisible());
        QCOMPARE(panes.loads.size(), 1);
        QCOMPARE(panes.loads[0].toEncoded(), QByteArray("http://h/notice"));
        QVERIFY(popup->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
        // At the main window's bottom-right corner, 330 wide plus the progress bar high.
        QCOMPARE(popup->size(), QSize(330, 257));
        const QPoint windowCorner = window.mapToGlobal(QPoint(window.width(), window.height()));
        QCOMPARE(popup->geometry().bottomRight() + QPoint(1, 1), windowCorner);

        QSequentialAnimationGroup* fade = popup->fade();
        QVERIFY(fade);
        fade->pause();
        QCOMPARE(popup->windowOpacity(), 0.0);
        fade->setCurrentTime(840);
        QVERIFY(popup->windowOpacity() < 1.0);
        fade->setCurrentTime(850);
        QCOMPARE(popup->windowOpacity(), 1.0);
        const QRect shown = popup->geometry();
        fade->setCurrentTime(9999);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->geometry(), shown);
        // 16 ticks of 10 ms: 80 pixels lower at the top, the bottom kept.
        QCOMPARE(fade->duration(), 10'160);
        fade->setCurrentTime(10'080);
        QVERIFY(popup->windowOpacity() < 1.0);
        QCOMPARE(popup->geometry().bottom(), shown.bottom());
        QVERIFY(popup->geometry().top() > shown.top());
        fade->resume();
        fade->setCurrentTime(10'160);
        QTRY_VERIFY(!popup->isVisible());

        // A notice due again shows again and loads the page again (it was closed).
        Q_EMIT parts.session.noticeSchedule().noticeDue(notice);
        QVERIFY(popup->isVisible());
        QCOMPARE(panes.loads.size(), 2);
        QCOMPARE(popup->size(), QSize(330, 257));
        // Due while on screen: the one on screen stays, nothing reloads.
        Q_EMIT parts.session.noticeSchedule().noticeDue(notice);
        QCOMPARE(panes.loads.size(), 2);
    }
};

QTEST_MAIN(CommonBrowserTest)
#include "common_browser_test.moc"
