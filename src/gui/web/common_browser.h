#pragma once
// TCommonBrowser: a separate window with one server page. The main window
// keeps two: the chat window (framed, the user's name in every address) and
// the notice pop-up (borderless, on top, never takes the focus) that fades in
// at a corner of the main window, stays ten seconds from its show and slides
// away. An address is loaded at the first show after it changed or after the
// window was closed; closing only hides the window and empties its page.
#include "core/web/common_browser_state.h"
#include "gui/web/web_pane.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QFrame;
class QProgressBar;
class QPropertyAnimation;
class QSequentialAnimationGroup;

namespace qdx {

struct CommonBrowserSetup {
    bool nameSwitch = false;
    bool popUp = false;
    BrowserCorner corner = BrowserCorner::BottomRight;
    QSize browserSize{330, 250};
};

class TCommonBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int kProgressHeight = 7;

    // anchor: the window whose corner the browser sits at; it also owns it.
    TCommonBrowser(const CommonBrowserSetup& setup, WebPaneFactory panes, QWidget* anchor);
    ~TCommonBrowser() override;

    void setAddress(const QString& text) { state_.setAddress(text); }
    void setUserName(const QString& name) { state_.setUserName(name); }
    // The browser area's width; the window follows at its next show.
    void setBrowserWidth(int width);
    // Shows the window: a pop-up fades in without taking the focus; a
    // changed address is loaded and the window placed at its corner.
    void showBrowser();

    const CommonBrowserState& state() const { return state_; }
    WebPane* pane() const { return pane_.get(); }
    int loads() const { return loads_; }
    // The pop-up's fade in, stay and slide away; null for a framed window.
    QSequentialAnimationGroup* fade() const { return fade_; }
    // The window's size for the browser size (bevels and progress bar added).
    QSize windowSizeFor(QSize browser) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void startFade();
    // The slide away starts from where the window is now.
    void aimSlide();

    CommonBrowserSetup setup_;
    CommonBrowserState state_;
    QPointer<QWidget> anchor_;
    std::unique_ptr<WebPane> pane_;
    QFrame* topBevel_;
    QFrame* leftBevel_;
    QFrame* rightBevel_;
    QProgressBar* progress_;
    QAbstractButton* close_ = nullptr;
    QSequentialAnimationGroup* fade_ = nullptr;
    QPropertyAnimation* shrink_ = nullptr;   // owned by fade_
    int slideDrop_ = 0;
    int loads_ = 0;
};

} // namespace qdx
