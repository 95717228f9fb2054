#pragma once
// What the login form holds: the account, the choices of the dialog and the
// proxy settings. The dialog fills it, the login flow checks and uses it, and
// the remembered part is kept between runs (remembered_login.h).
#include "core/settings/proxy_settings.h"

#include <QString>

namespace qdx {

struct LoginForm {
    QString account;
    QString password;
    bool remember = false;         // "保存輸入": account, passwords and proxy account
    bool saveForOffline = false;   // "開啟離線查看功能": keep copies of received data
    bool offline = false;          // the offline button: work from the copies only
    bool useProxy = false;
    ProxyKind proxyKind = ProxyKind::Http;
    QString proxyAddress;
    QString proxyPort;             // as typed; empty means 1080 for the run
    QString proxyUser;
    QString proxyPassword;
};

} // namespace qdx
