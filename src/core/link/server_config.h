#pragma once
// The server configuration reply (type 253): a sub-type number, ';', then
// ';'-separated fields whose key ends at the first space and whose value
// follows it. Sub-types: 0 login notice, 1 help menu, 3 key table (pages,
// services, domains), 4 industry class lists.
#include "core/config/app_config.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace qdx {

inline constexpr qsizetype kMaxHelpItems = 19;
inline constexpr qsizetype kMaxProtectorLinks = 50;
inline constexpr qsizetype kMaxClassRecords = 100;
inline constexpr qsizetype kMaxClassCodeBytes = 15;
inline constexpr qsizetype kMaxClassNameBytes = 63;
inline constexpr int kDefaultNoticeIntervalMs = 10'000;

// An address the terminal may open in a browser or fetch: http or https with
// a host. Server addresses that fail this are refused.
bool isWebAddress(const QString& text);

// Sub-type 0: stored as the login notice (raw bytes in the region's code page).
struct LoginNotice {
    QByteArray text;
};

struct HelpItem {
    QString caption;   // in the script of the text mode
    QString address;   // a web address
};

// Sub-type 1.
struct HelpMenu {
    QList<HelpItem> items;   // at most kMaxHelpItems
};

struct NoticeSetting {
    int intervalMs = kDefaultNoticeIntervalMs;   // between notice pop-ups
    QString page;
    int width = 0;                               // 0: not given
};

struct ProtectorLink {
    QString name;
    QString address;
};

// Sub-type 3. A value the server did not send, or one refused by the checks,
// is absent. Web pages hold web addresses only.
struct ServerKeyTable {
    std::optional<QString> about;             // %s_ABOUT
    std::optional<QString> operationManual;   // %s_OPERATION_MANUAL
    std::optional<QString> update;            // %s_UPDATE
    std::optional<QString> announcement;      // %s_ANNOUNCEMENT; "ID=" gets the account appended
    std::optional<QString> baseBasic;         // BASEBASIC
    std::optional<QString> newProBasic;       // NEWPROBASIC
    std::optional<QString> newBasic;          // NEWBASIC
    std::optional<QString> virtualTrade;      // VIRTUALTRADE
    std::optional<QString> connectUrl1;       // CONNECTURL_1: a host name
    std::optional<QString> connectUrl2;       // CONNECTURL_2: a host name
    std::optional<QString> rollNews;          // %s_ROLLNEWS; absent hides the news bar
    std::optional<QString> compService;       // %s_COMPSERVICE
    std::optional<QString> helpCommon;        // %s_HELPCOMMON
    std::optional<QString> member;            // %s_MEMBER
    std::optional<QString> rollMsgMember;     // %s_ROLLMSGMEMBER
    std::optional<QString> service;           // %s_SERVICE
    std::optional<QString> helpSimple;        // %s_HELPSIMPLE
    std::optional<QString> billingLogin;      // %s_BILLINLOGIN
    std::optional<NoticeSetting> notice;      // %s_NOTICE_1_URL
    QList<ProtectorLink> protectorLinks;      // %s_PROTECTOR_, at most kMaxProtectorLinks
    std::optional<QString> browserPopup;      // %s_BROWSERPOPUP
    std::optional<QString> chatUrl;           // %s_CHAT_URL
    std::optional<QString> chatServer;        // CHAT_SERVER: host[:port] of the Q&A chat server
    std::optional<QString> soundData;         // SOUNDDATA
    std::optional<QString> ttsSoundData;      // TTSSOUNDDATA
    std::optional<QString> backgroundJobHost; // Background_Job_Host: a host name, optionally ":port"
};

struct IndustryClass {
    QByteArray code;   // at most kMaxClassCodeBytes, region's code page
    QByteArray name;   // at most kMaxClassNameBytes, cut on a character boundary
};

// Sub-type 4: the general and the detailed industry classes.
struct ClassLists {
    QList<IndustryClass> general;    // at most kMaxClassRecords each
    QList<IndustryClass> detailed;
};

using ServerConfig = std::variant<LoginNotice, HelpMenu, ServerKeyTable, ClassLists>;

// Nothing for an unknown sub-type or a payload without "<number>;".
std::optional<ServerConfig> parseServerConfig(QByteArrayView expandedPayload,
                                              const AppConfig& config);

} // namespace qdx
