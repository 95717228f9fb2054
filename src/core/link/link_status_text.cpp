/*
 * Maps each LinkStatus to two texts: a status-bar text, made by handing textFor a traditional and
 * a simplified Chinese form, and a plain ASCII name for the log. Both functions are switches with
 * a case for every enumerator and a fallback after the switch.
 */
#include "core/link/link_status_text.h"

#include "core/text/text_mode.h"

namespace qdx {

QString linkStatusText(LinkStatus status)
{
    // Every enumerator has a case, so only a value outside the enum, such as one made by a cast,
    // leaves the switch and reaches the return below.
    switch (status) {
    case LinkStatus::Resolving: return textFor("網址解析中...", "网址解析中...");
    case LinkStatus::ResolveFailed: return textFor("解析有誤,請檢查線路.", "解析有误,请检查线路.");
    case LinkStatus::UsingStoredAddress: return textFor("使用內定地址連線...", "使用内定地址连线...");
    case LinkStatus::Connecting: return textFor("連網中...", "连网中...");
    case LinkStatus::ProxyConnecting:
        // The proxy texts carry an English gloss in both script forms, so the status bar shows it
        // whichever form textFor returns.
        return textFor("目前使用代理伺服器連結中(Use proxy connecting)...",
                       "目前使用代理服务器连结中(Use proxy connecting)...");
    case LinkStatus::ProxyChecking:
        return textFor("代理伺服器連結檢查中(check proxy respond)...",
                       "代理服务器连结检查中(check proxy respond)...");
    case LinkStatus::Connected: return textFor("已與服務器連結.", "已与服务器连结.");
    case LinkStatus::ErrorRetrying: return textFor("連結有誤,重試中...", "连结有误,重试中...");
    case LinkStatus::Offline: return textFor("已離線.", "已离线.");
    case LinkStatus::ServerClosed: return textFor("伺服器已終止連線...", "服务器已终止连线...");
    case LinkStatus::CheckingAccount: return textFor("帳號檢查中,請稍後...", "帐号检查中,请稍后...");
    case LinkStatus::AccountChecked: return textFor("帳號檢查完成.", "帐号检查完成.");
    case LinkStatus::AccountRefused: return textFor("帳號檢查失敗.", "帐号检查失败.");
    }
    // Reached only for a value that no case names; the status bar then gets a default-constructed
    // QString.
    return {};
}

const char* linkStatusName(LinkStatus status)
{
    switch (status) {
    case LinkStatus::Resolving: return "resolving";
    case LinkStatus::ResolveFailed: return "resolve failed";
    case LinkStatus::UsingStoredAddress: return "using the stored address";
    case LinkStatus::Connecting: return "connecting";
    case LinkStatus::ProxyConnecting: return "connecting through the proxy";
    case LinkStatus::ProxyChecking: return "checking the proxy";
    case LinkStatus::Connected: return "connected";
    case LinkStatus::ErrorRetrying: return "error, retrying";
    case LinkStatus::Offline: return "offline";
    case LinkStatus::ServerClosed: return "closed by the server";
    case LinkStatus::CheckingAccount: return "checking the account";
    case LinkStatus::AccountChecked: return "account checked";
    case LinkStatus::AccountRefused: return "account refused";
    }
    // An out-of-range value still yields a printable log entry. Each result is a string literal,
    // so a caller may keep the pointer for as long as it likes.
    return "?";
}

} // namespace qdx
