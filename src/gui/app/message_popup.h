#pragma once
// TOKBottomDlgShowMsg: the terminal's one pop-up for messages. Decision
// signals and alarms wait in a queue and are shown one at a time; notices go
// to a plain text area; the login flow asks its multi-monitor question here;
// the daily web pop-up shows a page. A signal can be spoken by the operator's
// speech service or played by its sound service, and offers a button that
// jumps to the stock it is about.
//
// The dialog is created once and reused; the queue survives closing. Each
// close asks the owner to check the queue again (queueCheckRequested), which
// is how queued messages follow one another.
#include "core/config/app_config.h"
#include "core/config/clock.h"
#include "core/shell/alarm_beep.h"
#include "core/shell/popup_pacer.h"
#include "core/shell/popup_sink.h"
#include "core/shell/sound_request.h"
#include "gui/web/web_pane.h"

#include <QByteArray>
#include <QDialog>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPropertyAnimation;
class QPushButton;
class QTimer;

namespace qdx {

class Prompter;
class SoundSink;

// What the dialog needs from the terminal.
struct PopupEnvironment {
    QString setupKey;                  // WarningShow, SoundShow, SpeechShow: non-zero = off
    Region region = Region::China;     // script of server text and signal words
    TextMode systemMode = TextMode::Gb;
    bool neverSpeak = false;           // the stocks-only brand has no spoken signals
    SoundSink* sound = nullptr;        // not owned; null: Qt Multimedia
    WebPaneFactory webPane;            // null: a pane that shows the address as text
    const Clock* clock = nullptr;      // not owned; null: the system clock
};

PopupEnvironment popupEnvironmentFor(const AppConfig& config);

// Which button closed the dialog; also the value exec() returns.
enum class PopupResult { Ok = 1, Cancel = 2, Jump = 3 };

struct PopupAnswer {
    bool accepted = false;       // the OK button
    bool dontAskAgain = false;   // "不要再顯示此詢問" was checked
};

class TOKBottomDlgShowMsg : public QDialog, public PopupSink {
    Q_OBJECT
public:
    // An alarm flood drops the oldest entries beyond these.
    static constexpr qsizetype kMaxQueuedMessages = 200;
    static constexpr qsizetype kMaxLines = 200;
    static constexpr QSize kStartSize{450, 200};
    static constexpr QSize kWebClientSize{825, 615};
    static constexpr int kBeepTickMs = 20;
    static constexpr int kFadeInMs = 170;   // 15 of 255 opacity steps every 10 ms

    explicit TOKBottomDlgShowMsg(PopupEnvironment environment, QWidget* parent = nullptr);
    // The built-in variant's settings key, the China region and the current
    // text mode; the owner should pass popupEnvironmentFor(config) instead.
    explicit TOKBottomDlgShowMsg(QWidget* parent = nullptr);
    ~TOKBottomDlgShowMsg() override;

    void addStockMessage(const QString& text) override;
    void addLine(const QString& text) override;
    void addAlarms(const QStringList& texts) override;
    // Shows the dialog when it is hidden and holds messages, lines or a web
    // address. It never takes focus from a window of the terminal the user
    // is working in, nor while the owner window is minimised. Within a burst
    // of pop-ups the pacer may hold the next one back; it then shows by
    // itself when its pause is over (msUntilNextShow()), nothing is dropped.
    void showPopup() override;
    // How long a held-back pop-up still waits; 0 when none is held back.
    qint64 msUntilNextShow() const;

    // Empties the queue and the plain text area.
    void clearMessages();
    // True when no message is queued and the plain text area is unused.
    bool isEmpty() const { return queue_.isEmpty() && lines_.isEmpty(); }
    const QStringList& lines() const { return lines_; }
    const QStringList& queuedMessages() const { return queue_; }

    // A signal whose code (bytes in the region's code page) this accepts
    // shows the jump button.
    void setCodeLookup(std::function<bool(const QByteArray& code)> isKnownCode);
    void setSoundServices(const SoundServices& services) { services_ = services; }

    // Web page mode for the next show; false, and no change, for an address
    // that is not http or https.
    bool setBrowser(const QString& address);
    const QUrl& browserAddress() const { return browser_; }

    // Question mode for the next show: the cancel button and the check box
    // appear and the buttons get these captions.
    void setQuestion(const QString& okCaption, const QString& cancelCaption);
    // Shows lines as a question through the prompter (modal) and answers.
    PopupAnswer ask(Prompter& prompter, const QStringList& lines, const QString& okCaption,
                    const QString& cancelCaption);
    bool dontAskAgain() const;

    PopupResult popupResult() const { return result_; }
    WebPane* webPane() const { return web_.get(); }

    // The alarm beep: raised by alarms, lowered by any key or mouse button
    // press; beeps at most every 300 ms while raised and sounds are on.
    void raiseAlarm();
    void lowerAlarm();
    bool alarmRaised() const { return alarm_.raised(); }
    // One beat of the beep timer (every 20 ms while raised).
    void alarmTick();

    void done(int result) override;

Q_SIGNALS:
    // The jump button closed the dialog: show this stock in the active
    // workspace window.
    void jumpRequested(const QByteArray& code);
    // The dialog closed; the next queued message may follow.
    void queueCheckRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void prepareShow();
    void takeMessage();
    void play(const QString& text);
    void setButtonCaptions();
    void layoutMessage(const QStringList& lines);
    void layoutLines();
    void layoutWeb();
    int placeButtons(int clientWidth, int clientHeight);
    int buttonRowWidth() const;
    void finishShowing();
    void appendLine(const QString& text);
    bool switchedOff(const char* name) const;

    PopupEnvironment env_;
    std::unique_ptr<SoundSink> ownedSound_;
    SoundSink* sound_ = nullptr;
    std::unique_ptr<WebPane> web_;
    std::function<bool(const QByteArray&)> isKnownCode_;
    SoundServices services_;

    // What the dialog shows now. Closing clears only that, so a line or a
    // page that arrived meanwhile is shown next instead of being lost.
    enum class Showing { Nothing, Message, Lines, Web };
    Showing showing_ = Showing::Nothing;

    QStringList queue_;
    QStringList lines_;
    QUrl browser_;
    bool question_ = false;
    QString okCaption_;
    QString cancelCaption_;
    QByteArray currentCode_;
    PopupResult result_ = PopupResult::Cancel;

    AlarmBeep alarm_;
    PopupPacer pacer_;
    QTimer* paceTimer_ = nullptr;   // shows a held-back pop-up
    QTimer* beepTimer_ = nullptr;
    QPropertyAnimation* fade_ = nullptr;

    QLabel* speechIcon_ = nullptr;
    QFrame* bevel_ = nullptr;
    QLabel* label_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QCheckBox* noAsk_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* jump_ = nullptr;
};

} // namespace qdx
