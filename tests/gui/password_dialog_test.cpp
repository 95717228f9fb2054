// The login dialog offscreen: the guide page it loads when shown (and the
// addresses it refuses), the scrolling notice, and the proxy controls.
#include "gui/app/recording_prompter.h"
#include "core/config/brand_variant.h"
#include "gui/dialogs/password_dialog.h"
#include "gui/dialogs/scrolling_notice.h"
#include "core/text/text_mode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace qdx;

namespace {

// Remembers what it was asked to load, like a browser would.
class RecordingWebPane : public WebPane {
public:
    // The widget is created with the dialog's widget as its Qt parent, so Qt deletes it with that
    // parent; the pane itself never deletes it.
    explicit RecordingWebPane(QWidget* parent) : widget_(new QWidget(parent)) {}
    QWidget* widget() override { return widget_; }
    // Addresses that isLoadableWebUrl rejects return false and leave the previously recorded URL
    // as it was, so a refused address reads back as an empty url() on a fresh pane.
    bool navigate(const QUrl& url) override
    {
        if (!isLoadableWebUrl(url))
            return false;
        url_ = url;
        return true;
    }
    void stop() override {}
    // Counts every clear, so a test can tell that closing blanked the pane exactly once and not
    // repeatedly.
    void clear() override { url_ = QUrl(); ++clears; }
    QUrl url() const override { return url_; }
    int clears = 0;

private:
    QWidget* widget_;
    QUrl url_;
};

// Each call makes a new pane and writes its raw pointer into *last; the caller keeps ownership
// through the returned unique_ptr, so the recorded pointer is valid only while that owner keeps
// the pane, and after several calls *last names the newest.
WebPaneFactory recordingPanes(RecordingWebPane** last)
{
    return [last](QWidget* parent) {
        auto pane = std::make_unique<RecordingWebPane>(parent);
        *last = pane.get();
        return pane;
    };
}

} // namespace

// config_ and prompter_ are built once per test object and shared by every test slot; each slot
// builds its own dialog.
class PasswordDialogTest : public QObject {
    Q_OBJECT

    AppConfig config_ = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), currentTextMode());
    RecordingPrompter prompter_;

private Q_SLOTS:
    // The page is set before show() but loaded only when the dialog is shown; accept() must then
    // clear the pane once, leaving an empty url.
    void showingLoadsTheGuidePageAndClosingBlanksIt()
    {
        RecordingWebPane* pane = nullptr;
        TPasswordDlg dialog(config_, prompter_, recordingPanes(&pane));
        // A child widget with this object name must already exist before the dialog is shown.
        QVERIFY(dialog.findChild<QWidget*>("CppWebBrowserGuide"));
        dialog.setGuidePage("http://127.0.0.1:8080/guide");
        dialog.show();
        QCOMPARE(pane->url(), QUrl("http://127.0.0.1:8080/guide"));
        dialog.accept();
        QVERIFY(pane->url().isEmpty());
        QCOMPARE(pane->clears, 1);
    }

    // Covers a file address, a script address, a scheme with nothing after it and an empty string;
    // each gets a fresh dialog so an earlier load cannot hide a refusal.
    void guideAddressesThatAreNotWebPagesAreNotLoaded()
    {
        for (const QString address : {"file:///etc/passwd", "javascript:alert(1)", "http:", ""}) {
            RecordingWebPane* pane = nullptr;
            TPasswordDlg dialog(config_, prompter_, recordingPanes(&pane));
            dialog.setGuidePage(address);
            dialog.show();
            // The address is the failure message, so a failing run names the entry that slipped
            // through.
            QVERIFY2(pane->url().isEmpty(), qPrintable(address));
        }
    }

    void aLongNoticeScrollsPausesUnderTheMouseAndStopsOnAClick()
    {
        TPasswordDlg dialog(config_, prompter_);
        QStringList lines;
        // Thirty lines make the memo taller than its panel (checked below), which is what starts
        // the scrolling.
        for (int i = 0; i < 30; ++i)
            lines << QStringLiteral("第%1行 公告").arg(i);
        dialog.setNotice(lines.join('\n'));
        dialog.show();
        auto* notice = dialog.findChild<ScrollingNotice*>("PanelMsg");
        auto* memo = dialog.findChild<QPlainTextEdit*>("MemoMsg");
        auto* timer = dialog.findChild<QTimer*>("TimerMoveMsg");
        QVERIFY(notice && memo && timer);
        QVERIFY(memo->height() > notice->height());
        QVERIFY(timer->isActive());
        // The first move waits 5000 ms; after that the interval drops to 33 ms, as the next checks
        // show.
        QCOMPARE(timer->interval(), 5000);

        // Ticks move the memo up one pixel at a time.
        QMetaObject::invokeMethod(timer, "timeout");
        // The timeout signal is invoked directly, so each tick happens at once with no waiting;
        // one tick puts the memo at y -1.
        QCOMPARE(memo->y(), -1);
        QCOMPARE(timer->interval(), 33);
        QMetaObject::invokeMethod(timer, "timeout");
        QCOMPARE(memo->y(), -2);

        // Entering the memo pauses the timer and leaving starts it again, as long as the notice
        // has not been stopped by a click.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(memo, &enter);
        QVERIFY(!timer->isActive());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(memo, &leave);
        QVERIFY(timer->isActive());

        // A click stops the notice for good: the memo goes back to fill the panel, gets a scroll
        // bar when needed, and a later leave event no longer restarts the timer.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        QVERIFY(notice->stoppedForGood());
        QVERIFY(!timer->isActive());
        QCOMPARE(memo->geometry(), notice->rect());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCoreApplication::sendEvent(memo, &leave);
        QVERIFY(!timer->isActive());
    }

    // Text that fits the panel does not move on a forced tick, and that tick leaves the timer
    // stopped.
    void aShortNoticeStaysStill()
    {
        TPasswordDlg dialog(config_, prompter_);
        dialog.setNotice("短公告");
        dialog.show();
        auto* memo = dialog.findChild<QPlainTextEdit*>("MemoMsg");
        auto* timer = dialog.findChild<QTimer*>("TimerMoveMsg");
        QMetaObject::invokeMethod(timer, "timeout");
        QCOMPARE(memo->y(), 0);
        QVERIFY(!timer->isActive());
    }

    void closingStopsTheNoticeTimer()
    {
        TPasswordDlg dialog(config_, prompter_);
        // Forty newlines are enough to make the notice scroll, so the timer is running before
        // reject().
        dialog.setNotice(QString(40, '\n'));
        dialog.show();
        auto* timer = dialog.findChild<QTimer*>("TimerMoveMsg");
        QVERIFY(timer->isActive());
        dialog.reject();
        QVERIFY(!timer->isActive());
    }

    // The proxy box is checked first; SOCKS4 disables the user field, and picking HTTP enables the
    // password field again.
    void socks4GreysTheProxyAccount()
    {
        TPasswordDlg dialog(config_, prompter_);
        dialog.findChild<QCheckBox*>("CheckBoxUseProxy")->setChecked(true);
        dialog.findChild<QRadioButton*>("RadioButtonSocks4")->setChecked(true);
        QVERIFY(!dialog.findChild<QLineEdit*>("EditProxyUser")->isEnabled());
        dialog.findChild<QRadioButton*>("RadioButtonHttp")->setChecked(true);
        QVERIFY(dialog.findChild<QLineEdit*>("EditProxyPassword")->isEnabled());
    }
};

QTEST_MAIN(PasswordDialogTest)
#include "password_dialog_test.moc"
