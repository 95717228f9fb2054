/*
 * Shows one kind of content at a time from three sources: queued messages, plain lines and a web
 * address. Each non-spontaneous show runs prepareShow, which picks in that order but lets pending
 * lines win over both. showPopup goes through the pacer and a single-shot timer before showing.
 * done records the button, clears only what was shown, tells the pacer and emits
 * queueCheckRequested so the owner can call showPopup for the next item. addAlarms also raises a
 * beep that a 20 ms timer drives and that an application-wide event filter lowers on any key or
 * mouse press.
 */
#include "gui/app/message_popup.h"

#include "gui/app/media_sound_sink.h"
#include "gui/app/prompter.h"
#include "core/settings/c_register.h"
#include "core/shell/sound_sink.h"
#include "core/text/code_page.h"
#include "core/text/script_convert.h"
#include "core/text/text_mode.h"
#include "gui/web/null_web_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace qdx {

namespace {

constexpr int kMargin = 8;
constexpr int kIconSize = 32;
constexpr int kBevelPadding = 4;
constexpr int kButtonGapAbove = 12;   // between the content and the buttons
constexpr int kButtonGapBelow = 2;    // between the buttons and the bottom edge
constexpr int kButtonSpacing = 8;
// Used both when the button row is measured and when it is placed, so the two always agree.
constexpr int kMinButtonWidth = 88;
// A queued message starting with this character is a signal that may carry a stock code (see
// takeMessage).
constexpr QChar kEscape = QChar(27);

QString defaultCaption() { return textFor("**** 信息 ****", "**** 信息 ****"); }
QString speechCaption() { return textFor("**** 國際智能語音播報系統 ****", "**** 国际智能语音播报系统 ****"); }
QString closeCaption() { return textFor("關 閉", "关 闭"); }

// Only the clock and the web pane get defaults here; the sound sink is chosen in the constructor
// because a default one must be owned.
PopupEnvironment withDefaults(PopupEnvironment env)
{
    if (!env.clock)
        env.clock = &SystemClock::instance();
    if (!env.webPane)
        env.webPane = NullWebPane::factory();
    return env;
}

// Region stays at the struct default; only the setup key, text mode and speech switch come from
// the built-in variant.
PopupEnvironment builtInEnvironment()
{
    const BrandVariant variant = brandVariantFor(builtVariantRow());
    PopupEnvironment env;
    env.setupKey = variant.registryKey + QStringLiteral("\\Setup");
    env.systemMode = currentTextMode();
    env.neverSpeak = variant.switches.lm;
    return env;
}

} // namespace

// Sound, web pane and clock stay null here and are filled in by withDefaults or the constructor.
PopupEnvironment popupEnvironmentFor(const AppConfig& config)
{
    PopupEnvironment env;
    env.setupKey = config.setupKey();
    env.region = config.region;
    env.systemMode = config.textMode;
    env.neverSpeak = config.variant.switches.lm;
    return env;
}

TOKBottomDlgShowMsg::TOKBottomDlgShowMsg(QWidget* parent)
    : TOKBottomDlgShowMsg(builtInEnvironment(), parent)
{
}

// env_ is declared before alarm_, so alarm_ is built from a clock that withDefaults has made
// non-null.
TOKBottomDlgShowMsg::TOKBottomDlgShowMsg(PopupEnvironment environment, QWidget* parent)
    : QDialog(parent), env_(withDefaults(std::move(environment))), alarm_(env_.clock->nowMs())
{
    // After this, sound_ is never null: it is either the caller's sink, which is not owned, or
    // ownedSound_.
    if (env_.sound) {
        sound_ = env_.sound;
    } else {
        ownedSound_ = std::make_unique<MediaSoundSink>();
        sound_ = ownedSound_.get();
    }
    buildForm();
    // Created after buildForm with the dialog as its parent; its widget stays hidden until
    // layoutWeb shows it.
    web_ = env_.webPane(this);
    web_->widget()->hide();

    paceTimer_ = new QTimer(this);
    paceTimer_->setSingleShot(true);
    // Fires once when a held-back pop-up's pause is over and simply retries showPopup.
    connect(paceTimer_, &QTimer::timeout, this, &TOKBottomDlgShowMsg::showPopup);

    beepTimer_ = new QTimer(this);
    beepTimer_->setInterval(kBeepTickMs);
    connect(beepTimer_, &QTimer::timeout, this, &TOKBottomDlgShowMsg::alarmTick);

    // prepareShow sets the opacity to 0 before starting this, so every show fades in from
    // transparent.
    fade_ = new QPropertyAnimation(this, "windowOpacity", this);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->setDuration(kFadeInMs);
}

TOKBottomDlgShowMsg::~TOKBottomDlgShowMsg() = default;

void TOKBottomDlgShowMsg::buildForm()
{
    setObjectName(QStringLiteral("TOKBottomDlgShowMsg"));
    setWindowTitle(defaultCaption());
    setModal(false);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    speechIcon_ = new QLabel(this);
    speechIcon_->setObjectName(QStringLiteral("ImageSpeech"));
    speechIcon_->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(kIconSize, kIconSize));
    speechIcon_->setFixedSize(kIconSize, kIconSize);
    speechIcon_->hide();

    bevel_ = new QFrame(this);
    bevel_->setObjectName(QStringLiteral("BevelMsg"));
    bevel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel_->setLineWidth(2);
    label_ = new QLabel(bevel_);
    label_->setObjectName(QStringLiteral("LabelMsg"));
    label_->setTextFormat(Qt::PlainText);   // server text is never markup
    QFont font = label_->font();
    font.setPointSize(11);
    font.setBold(true);
    label_->setFont(font);
    QPalette orange = label_->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 100, 10));
    label_->setPalette(orange);
    bevel_->hide();

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("MemoMsg"));
    memo_->setReadOnly(true);
    memo_->setMaximumBlockCount(static_cast<int>(kMaxLines));
    memo_->hide();

    noAsk_ = new QCheckBox(textFor("不要再顯示此詢問", "不要再显示此询问"), this);
    noAsk_->setObjectName(QStringLiteral("CheckBoxNoAsk"));
    noAsk_->hide();

    ok_ = new QPushButton(closeCaption(), this);
    ok_->setObjectName(QStringLiteral("BitBtnOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(textFor("不運行", "不运行"), this);
    cancel_->setObjectName(QStringLiteral("BitBtnCancel"));
    cancel_->hide();
    jump_ = new QPushButton(textFor("查看此商品", "查看此商品"), this);
    jump_->setObjectName(QStringLiteral("BitBtnJump"));
    jump_->hide();
    // Each button closes through done with its PopupResult value, which is also what exec()
    // returns.
    connect(ok_, &QPushButton::clicked, this, [this] { done(int(PopupResult::Ok)); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(int(PopupResult::Cancel)); });
    connect(jump_, &QPushButton::clicked, this, [this] { done(int(PopupResult::Jump)); });
    // Only the size before the first show; each layout method fixes the size again.
    setFixedSize(kStartSize);
    // The pop-up is brought to the front every half second; on the stay-on-top
    // layer of the login dialog, so a refusal text is not hidden under it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

// Queue and text area

void TOKBottomDlgShowMsg::addStockMessage(const QString& text)
{
    // At 200 queued messages, adding one drops the oldest, so the queue stays at 200.
    if (queue_.size() >= kMaxQueuedMessages)
        queue_.removeFirst();
    queue_.append(text);
}

void TOKBottomDlgShowMsg::appendLine(const QString& text)
{
    if (lines_.size() >= kMaxLines)
        lines_.removeFirst();
    lines_.append(text);
    memo_->appendPlainText(text);   // the block limit drops the oldest line too
}

// Other combinations, such as Taiwan text on a Big5 system, pass through unchanged.
void TOKBottomDlgShowMsg::addLine(const QString& text)
{
    // Server text comes in the region's script; show it in the user's.
    if (env_.region == Region::Taiwan && env_.systemMode == TextMode::Gb)
        appendLine(traditionalToSimplified(text));
    else if (env_.region == Region::China && env_.systemMode == TextMode::Big5)
        appendLine(simplifiedToTraditional(text));
    else
        appendLine(text);
}

// With WarningShow switched off the texts are dropped, but the beep is still raised.
void TOKBottomDlgShowMsg::addAlarms(const QStringList& texts)
{
    if (!switchedOff("WarningShow")) {
        for (const QString& text : texts)
            addStockMessage(text);
    }
    raiseAlarm();
}

// Leaves a web address and question mode in place.
void TOKBottomDlgShowMsg::clearMessages()
{
    queue_.clear();
    lines_.clear();
    memo_->clear();
}

void TOKBottomDlgShowMsg::setCodeLookup(std::function<bool(const QByteArray&)> isKnownCode)
{
    isKnownCode_ = std::move(isKnownCode);
}

// When isLoadableWebUrl rejects the address, browser_ keeps its previous value.
bool TOKBottomDlgShowMsg::setBrowser(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isLoadableWebUrl(url)) {
        qWarning("refused a web pop-up address that is not http or https");
        return false;
    }
    browser_ = url;
    return true;
}

// Stays in effect until finishShowing resets question_ after the next show.
void TOKBottomDlgShowMsg::setQuestion(const QString& okCaption, const QString& cancelCaption)
{
    question_ = true;
    okCaption_ = okCaption;
    cancelCaption_ = cancelCaption;
    setButtonCaptions();
}

bool TOKBottomDlgShowMsg::dontAskAgain() const { return noAsk_->isChecked(); }

// The lines are appended without the script conversion that addLine applies.
PopupAnswer TOKBottomDlgShowMsg::ask(Prompter& prompter, const QStringList& lines,
                                     const QString& okCaption, const QString& cancelCaption)
{
    for (const QString& line : lines)
        appendLine(line);
    setQuestion(okCaption, cancelCaption);
    noAsk_->setChecked(false);
    showing_ = Showing::Lines;   // also when the prompter answers without showing
    const int result = prompter.runModal(*this);
    const PopupAnswer answer{result == int(PopupResult::Ok), noAsk_->isChecked()};
    if (question_)   // the prompter answered without the dialog closing itself
        finishShowing();
    return answer;
}

void TOKBottomDlgShowMsg::showPopup()
{
    // A visible dialog is never re-laid out here; with no queue, lines or address there is nothing
    // to show.
    if (isVisible() || (isEmpty() && browser_.isEmpty()))
        return;
    const qint64 now = env_.clock->nowMs();
    // A wait longer than kMaxPauseMs runs the timer for kMaxPauseMs only; the timeout calls
    // showPopup again, which asks the pacer afresh.
    if (const qint64 wait = pacer_.waitMs(now); wait > 0) {
        paceTimer_->start(int(std::min<qint64>(wait, PopupPacer::kMaxPauseMs)));
        return;
    }
    // A direct call while the timer is pending takes its place, so the pending timeout is
    // cancelled.
    paceTimer_->stop();
    // Messages arriving while the terminal is minimised must not pull it up,
    // and one arriving while the user types in another window of the
    // terminal must not take the keys: it shows behind-the-scenes and is
    // raised, not activated.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QWidget* active = QApplication::activeWindow();
    const bool userBusyElsewhere = active != nullptr && active != this;
    setAttribute(Qt::WA_ShowWithoutActivating,
                 (owner && owner->isMinimized()) || userBusyElsewhere);
    // The pacer learns of the show here so the next burst is measured from now.
    pacer_.shown(now);
    show();
}

qint64 TOKBottomDlgShowMsg::msUntilNextShow() const
{
    return paceTimer_->isActive() ? pacer_.waitMs(env_.clock->nowMs()) : 0;
}

// Showing

void TOKBottomDlgShowMsg::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, for example a restore, and must not replace
    // the content being shown.
    if (!event->spontaneous())
        prepareShow();
    QDialog::showEvent(event);
    if (!event->spontaneous() && !testAttribute(Qt::WA_ShowWithoutActivating)) {
        // Raising waits for the next event-loop turn so it happens after the show completes; the
        // isVisible check covers a close in between.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) {
                raise();
                activateWindow();
            }
        });
    }
}

void TOKBottomDlgShowMsg::setButtonCaptions()
{
    noAsk_->setVisible(question_);
    cancel_->setVisible(question_);
    ok_->setText(question_ ? okCaption_ : closeCaption());
    if (question_)
        cancel_->setText(cancelCaption_);
}

void TOKBottomDlgShowMsg::prepareShow()
{
    // Stays Cancel until done records the button that closed the dialog.
    result_ = PopupResult::Cancel;
    fade_->stop();
    setWindowOpacity(0.0);
    noAsk_->setChecked(false);
    setButtonCaptions();
    jump_->hide();
    speechIcon_->hide();
    currentCode_.clear();

    // Pending lines take priority over both the queue and the web page, so a question or notice is
    // never hidden behind them.
    if (!queue_.isEmpty() && lines_.isEmpty()) {
        showing_ = Showing::Message;
        takeMessage();
    } else if (!browser_.isEmpty() && lines_.isEmpty()) {
        showing_ = Showing::Web;
        web_->navigate(browser_);
        layoutWeb();
    } else {
        showing_ = Showing::Lines;
        layoutLines();
    }
    fade_->start();
}

void TOKBottomDlgShowMsg::takeMessage()
{
    // prepareShow calls this only with a non-empty queue.
    const QString message = queue_.takeFirst();
    QString text = message;
    QString shown = message;
    if (message.startsWith(kEscape)) {
        // A signal: "<ESC>code text". Without a space there is no code.
        qsizetype start = 0;
        // Skips the escape character and any other leading control characters below 0x20.
        while (start < message.size() && message.at(start).unicode() < 0x20)
            ++start;
        text = message.sliced(start);
        shown = text;
        // For "<ESC>AB12 rising": text is "AB12 rising", the space is at 4, shown becomes "rising"
        // and the code comes from "AB12". A leading space (index 0) gives no code.
        const qsizetype space = text.indexOf(u' ');
        if (space > 0) {
            shown = text.sliced(space + 1);
            // The code is bytes in the region's code page, the form that the lookup and
            // jumpRequested expect.
            const QByteArray code = encodeCodePage(text.first(space), codePageFor(env_.region));
            if (isKnownCode_ && isKnownCode_(code)) {
                currentCode_ = code;
                jump_->show();
            }
        }
    }
    // Speech gets text with its code still attached; the label shows only the part after the code.
    if (!env_.neverSpeak && !switchedOff("SpeechShow")) {
        setWindowTitle(speechCaption());
        speechIcon_->show();
        play(text);
    }
    // Removing carriage returns makes "a\r\nb" split into exactly two lines.
    shown.remove(u'\r');
    const QStringList lines = shown.split(u'\n');
    label_->setText(shown);
    label_->setAlignment(lines.size() == 1 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    layoutMessage(lines);
}

void TOKBottomDlgShowMsg::play(const QString& text)
{
    // When signalRequestUrl yields no address, nothing is played.
    if (const auto url = signalRequestUrl(services_, text, env_.region, env_.systemMode))
        sound_->play(*url);
}

// Layout

int TOKBottomDlgShowMsg::buttonRowWidth() const
{
    // With only OK visible and a hint of 70: 88 + 8 + 2 * 8 = 112.
    int width = 0;
    for (const QPushButton* button : {ok_, cancel_, jump_}) {
        if (!button->isHidden())
            width += std::max(kMinButtonWidth, button->sizeHint().width()) + kButtonSpacing;
    }
    if (!noAsk_->isHidden())
        width += noAsk_->sizeHint().width() + kButtonSpacing;
    return width + 2 * kMargin;
}

// Places the button row with its bottom kButtonGapBelow above the client
// bottom; returns the row's top.
int TOKBottomDlgShowMsg::placeButtons(int clientWidth, int clientHeight)
{
    // All buttons take the OK button's height.
    const int height = ok_->sizeHint().height();
    const int top = clientHeight - kButtonGapBelow - height;
    if (!noAsk_->isHidden()) {
        const QSize hint = noAsk_->sizeHint();
        noAsk_->setGeometry(kMargin, top + (height - hint.height()) / 2, hint.width(), hint.height());
    }
    int x = clientWidth - kMargin;
    // Placed right to left: at width 450 a visible cancel starts at 354 and OK at 258, with jump
    // to their left.
    for (QPushButton* button : {cancel_, ok_, jump_}) {
        if (button->isHidden())
            continue;
        const int width = std::max(kMinButtonWidth, button->sizeHint().width());
        x -= width;
        button->setGeometry(x, top, width, height);
        x -= kButtonSpacing;
    }
    return top;
}

void TOKBottomDlgShowMsg::layoutMessage(const QStringList& lines)
{
    memo_->hide();
    web_->widget()->hide();
    bevel_->show();

    const QFontMetrics metrics(label_->font());
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // A dash's width plus 4 pixels of slack stops the widest line being clipped.
    int labelWidth = widest + metrics.horizontalAdvance(u'-') + 4;
    int labelHeight = std::max(kIconSize, metrics.height() * int(lines.size()));

    // A long text must not make a window larger than the screen.
    const QScreen* screen = this->screen();
    // Without a screen a fixed 1200 x 800 room is assumed.
    const QSize room = screen ? screen->availableSize() - QSize(64, 96) : QSize(1200, 800);
    const int left = kMargin + (speechIcon_->isHidden() ? 0 : kIconSize + kMargin);
    // The label is never narrowed below 100 pixels, however small the screen.
    labelWidth = std::min(labelWidth, std::max(100, room.width() - left - kMargin - 2 * kBevelPadding));
    labelHeight = std::min(labelHeight, std::max(kIconSize, room.height()));

    const int buttonHeight = ok_->sizeHint().height();
    const int clientWidth =
        std::max({kStartSize.width(), left + labelWidth + 2 * kBevelPadding + kMargin, buttonRowWidth()});
    const int bevelHeight = labelHeight + 2 * kBevelPadding;
    // A label 32 high with buttons 30 high gives 8 + 40 + 12 + 30 + 2 = 92.
    const int clientHeight = kMargin + bevelHeight + kButtonGapAbove + buttonHeight + kButtonGapBelow;

    speechIcon_->move(kMargin, kMargin + kBevelPadding);
    // The bevel takes the width the buttons give, so a short line sits centred.
    bevel_->setGeometry(left, kMargin, clientWidth - left - kMargin, bevelHeight);
    label_->setGeometry(kBevelPadding, kBevelPadding, bevel_->width() - 2 * kBevelPadding, labelHeight);
    setFixedSize(clientWidth, clientHeight);
    placeButtons(clientWidth, clientHeight);
}

void TOKBottomDlgShowMsg::layoutLines()
{
    bevel_->hide();
    web_->widget()->hide();
    memo_->show();
    const QSize client(std::max(kStartSize.width(), buttonRowWidth()), kStartSize.height());
    setFixedSize(client);
    const int top = placeButtons(client.width(), client.height());
    // The text area fills from the top margin down to the gap above the buttons.
    memo_->setGeometry(kMargin, kMargin, client.width() - 2 * kMargin, top - kButtonGapAbove - kMargin);
}

void TOKBottomDlgShowMsg::layoutWeb()
{
    bevel_->hide();
    memo_->hide();
    setFixedSize(kWebClientSize);
    const int top = placeButtons(kWebClientSize.width(), kWebClientSize.height());
    // The page fills the client area from the top-left corner to 4 pixels above the button row.
    web_->widget()->setGeometry(0, 0, kWebClientSize.width(), top - kButtonGapBelow * 2);
    web_->widget()->show();
}

// Closing

void TOKBottomDlgShowMsg::finishShowing()
{
    setWindowTitle(defaultCaption());
    speechIcon_->hide();
    jump_->hide();
    fade_->stop();
    web_->stop();
    web_->clear();
    web_->widget()->hide();
    sound_->stop();
    // A shown message already left the queue in takeMessage, so only lines and the web address
    // need clearing here.
    if (showing_ == Showing::Web)
        browser_.clear();
    if (showing_ == Showing::Lines) {
        lines_.clear();
        memo_->clear();
    }
    memo_->hide();
    showing_ = Showing::Nothing;
    question_ = false;
    setButtonCaptions();
}

void TOKBottomDlgShowMsg::done(int result)
{
    // Escape and the window's close box count as cancel.
    result_ = result == int(PopupResult::Ok)     ? PopupResult::Ok
              : result == int(PopupResult::Jump) ? PopupResult::Jump
                                                 : PopupResult::Cancel;
    // jumpRequested fires only after the dialog has closed and the pacer has noted the close.
    const QByteArray code = currentCode_;
    finishShowing();
    QDialog::done(int(result_));
    pacer_.closed(env_.clock->nowMs());
    if (result_ == PopupResult::Jump && !code.isEmpty())
        Q_EMIT jumpRequested(code);
    // Emitted on every close, whichever button was used, so queued messages keep following one
    // another.
    Q_EMIT queueCheckRequested();
}

// Settings and the alarm beep

bool TOKBottomDlgShowMsg::switchedOff(const char* name) const
{
    // Without a setup key, nothing is switched off.
    if (env_.setupKey.isEmpty())
        return false;
    const C_REGISTER setup(env_.setupKey, true);
    const auto value = setup.readText(QString::fromLatin1(name));
    if (!value)
        return false;
    bool ok = false;
    const int number = value->trimmed().toInt(&ok);
    // "1" or " 2 " switch the feature off; "0", "" or "abc" leave it on.
    return ok && number != 0;
}

void TOKBottomDlgShowMsg::raiseAlarm()
{
    // A second raise does nothing, so the filter is never installed twice.
    if (alarm_.raised())
        return;
    alarm_.raise();
    // The filter is on the application, so a press in any of its windows lowers the beep.
    qApp->installEventFilter(this);
    beepTimer_->start();
}

void TOKBottomDlgShowMsg::lowerAlarm()
{
    if (!alarm_.raised())
        return;
    alarm_.lower();
    qApp->removeEventFilter(this);
    beepTimer_->stop();
}

void TOKBottomDlgShowMsg::alarmTick()
{
    const qint64 now = env_.clock->nowMs();
    // alarm_ decides from the last beat whether another beep is due, so most 20 ms ticks return
    // here.
    if (!alarm_.due(now))
        return;
    // A silent beat while sounds are off keeps the store from being read
    // every tick.
    if (!switchedOff("SoundShow"))
        sound_->beep();
    alarm_.beeped(now);
}

bool TOKBottomDlgShowMsg::eventFilter(QObject* watched, QEvent* event)
{
    // The event is never swallowed; the press still reaches its window.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        lowerAlarm();
    return QDialog::eventFilter(watched, event);
}

} // namespace qdx
