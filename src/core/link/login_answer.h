#pragma once
// The server's answer to a login (reply type 0): a status message, then,
// after the first ';', the watch-list section.
#include "core/config/app_config.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qdx {

struct LoginAnswer {
    bool accepted = false;
    bool afterHours = false;        // the server says the session is after hours
    QString statusMessage;          // decoded from the region's code page
    QByteArray watchListSection;    // raw bytes; empty when the answer has no ';'
};

// The login is accepted when the status message begins with "使用中" in the
// region's code page (Big5 in Taiwan, GB2312 in China).
LoginAnswer parseLoginAnswer(QByteArrayView expandedPayload, Region region);

} // namespace qdx
