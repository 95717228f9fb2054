/*
 * Decides when a common browser window reloads: changing the address or the user name, or closing
 * the window, sets loadOnShow_, and takeAddressToLoad clears it when it hands out an address.
 */
#include "core/web/common_browser_state.h"

#include "core/web/web_page_address.h"

namespace qdx {

void CommonBrowserState::setAddress(const QString& text)
{
    if (text == raw_)
        return;
    raw_ = text;
    loadOnShow_ = true;
}

void CommonBrowserState::setUserName(const QString& name)
{
    if (name == userName_)
        return;
    userName_ = name;
    // The name is part of the address the window loads.
    if (nameSwitch_)
        loadOnShow_ = true;
}

std::optional<QUrl> CommonBrowserState::takeAddressToLoad()
{
    // A too-short address leaves the flag set; an address that then fails the http/https check
    // still clears it.
    if (!loadOnShow_ || raw_.size() < kMinAddressLength)
        return std::nullopt;
    loadOnShow_ = false;
    return nameSwitch_ ? addressWithName(raw_, userName_) : webUrlFromEncoded(QUrl(raw_).toEncoded());
}

QPoint cornerPosition(const QRect& anchorInner, const QSize& size, BrowserCorner corner)
{
    switch (corner) {
    case BrowserCorner::TopLeft:
        return anchorInner.topLeft();
    case BrowserCorner::BottomLeft:
        return {anchorInner.left(), anchorInner.bottom() + 1 - size.height() - 40};
    case BrowserCorner::TopRight:
        // QRect's right() and bottom() are one short of the far edge, hence the + 1. With left 0
        // and width 800, right() is 799, so a 300-wide window goes to x 500.
        return {anchorInner.right() + 1 - size.width(), anchorInner.top()};
    case BrowserCorner::BottomRight:
        break;
    }
    return {anchorInner.right() + 1 - size.width(), anchorInner.bottom() + 1 - size.height()};
}

} // namespace qdx
