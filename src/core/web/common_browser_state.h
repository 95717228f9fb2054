#pragma once
// What a common browser window (the chat window, the notice pop-up) loads and
// when: an address is loaded at the next show after it changed, and again at
// the first show after the window was closed, never on every show. The
// window's place at a corner of its anchor window is worked out here too.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <optional>

namespace qdx {

// Corners of the anchor window, as the window numbers them.
enum class BrowserCorner { TopLeft = 1, BottomLeft = 2, TopRight = 3, BottomRight = 4 };

class CommonBrowserState {
public:
    // Addresses this short are not loaded.
    static constexpr int kMinAddressLength = 10;

    // nameSwitch: every address gets the user name as "Name=" in its query.
    explicit CommonBrowserState(bool nameSwitch) : nameSwitch_(nameSwitch) {}

    // The raw text is compared, not the address built from it, so setting the
    // same text again does not load it again.
    void setAddress(const QString& text);
    void setUserName(const QString& name);
    const QString& address() const { return raw_; }

    // At show: the address to load now, or none when nothing changed since
    // the last load or the address is too short (or not http/https).
    std::optional<QUrl> takeAddressToLoad();
    // The window was closed: the next show loads the address again.
    void closed() { loadOnShow_ = true; }
    bool loadPending() const { return loadOnShow_; }

private:
    bool nameSwitch_;
    bool loadOnShow_ = false;
    QString raw_;
    QString userName_;
};

// Where a window of size goes at a corner of the anchor: inside the anchor's
// inner rectangle (its area without the frame); at the bottom-left corner 40
// pixels higher, above the status bar.
QPoint cornerPosition(const QRect& anchorInner, const QSize& size, BrowserCorner corner);

} // namespace qdx
