#pragma once
// What the demo server says: login answers, the server configuration sent
// after a login, heartbeat and redirect payloads. Texts are written in the
// region's code page: Big5 (Traditional) in Taiwan, GB2312 (Simplified) in
// China. Every payload is returned uncompressed.
#include "core/text/code_page.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qdx {

struct Instrument;

struct ContentContext {
    CodePage codePage = CodePage::Gb2312;
    quint16 httpPort = 0;          // where the named web pages are served
    QString brandCode;             // prefix of the key table's keys, e.g. "RBS"
    QStringList domains;           // the two server domains the terminal keeps
    bool afterHours = false;
    quint16 rankingPort = 0;       // the ranking service's port; 0: not announced
    quint16 chatPort = 0;          // the chat server's port; 0: not announced
    bool webPages = true;          // the key table names the web pages
};

// The context of the terminal build this server is built with.
ContentContext defaultContentContext(CodePage codePage, quint16 httpPort, bool afterHours);

// Reply 0: status message, ';', then the watch-list section (see
// ServerLists::watchListSection).
QByteArray loginAcceptedPayload(const ContentContext& context, const QByteArray& watchListSection);
QByteArray loginRefusedPayload(const ContentContext& context);

// Reply 253, by sub-type: 0 login notice, 1 help items, 3 key table,
// 4 industry class lists (groups, then a ':' field, then the classes an
// instrument's classNo counts in).
QByteArray loginNoticePayload(const ContentContext& context);
QByteArray helpItemsPayload(const ContentContext& context);
QByteArray keyTablePayload(const ContentContext& context);
QByteArray classListsPayload(const ContentContext& context);

// Pop-up texts. Reply 240: the decision tag (brand code + "Decision"), then
// ESC, the instrument's table code, a space and the signal text; reply 241:
// one plain line; reply 29: two ';'-separated alarm texts.
QByteArray popupStockMessagePayload(const ContentContext& context, const Instrument& instrument);
QByteArray popupLinePayload(const ContentContext& context);
QByteArray popupAlarmsPayload(const ContentContext& context, const Instrument& instrument);

QByteArray heartbeatPayload();                    // reply 5
QByteArray redirectPayload(quint16 port);         // reply 255: "127.0.0.1:port"

} // namespace qdx
