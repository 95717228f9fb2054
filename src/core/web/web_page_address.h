#pragma once
// The addresses of the server pages a workspace window shows (announcement,
// basic data, virtual market) and of the chat page, built from the server key
// table. Every value that comes from the user or the stock table (account,
// code, name) is percent-encoded, so a '&' or '#' in it cannot add or cut a
// field. Only http and https addresses come out; anything else is none.
#include "core/codec/query_scrambler.h"
#include "core/config/region.h"
#include "core/link/server_config.h"
#include "core/market/stock_name.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace qdx {

// The message page takes the messages page (F6) of the futures-spot edition.
enum class WebPageKind { Announcement, BasicData, VirtualMarket, Messages };

// The operator's word mixed into the basic-data signature, and the keys of
// the scrambled queries. Demo values by default.
inline constexpr char kDemoSignatureWord[] = "QDXDEMO";

struct WebAddressSecrets {
    QueryKeys queryKeys = kDemoQueryKeys;
    QByteArray signatureWord = kDemoSignatureWord;
};

struct WebAddressContext {
    Region region = Region::China;
    QString userId;        // the account name typed at login
    int dayOfMonth = 1;    // of the exchange date, for the basic-data signature
    int sid = 0;           // 0-9: the key number of a scrambled query (drawn at random)
    WebAddressSecrets secrets;
    // Taiwan: the data provider whose basic-data address takes the code
    // without "&code=". Empty: none.
    QString bareCodeHost;
};

// Whether the key table names the page: its tab is hidden otherwise. The
// basic-data page needs one of its three addresses in the China region and
// the BASEBASIC one in Taiwan, and is never shown in the futures-spot edition;
// the message page is shown only there, and only with an address of 10
// characters or more.
bool hasWebPage(const ServerKeyTable& table, WebPageKind kind, Region region, bool futuresSpot);

// The announcement address; one holding "ID=" gets the account appended.
std::optional<QUrl> announcementAddress(const ServerKeyTable& table, const WebAddressContext& context);

// The basic-data page of a stock.
// China: the first present of NEWPROBASIC, NEWBASIC, BASEBASIC. When it holds
// '?', the two newer ones get "<letter><rawCode>&NA=<name>&ID=<user>&T=<dd>&M=<md5>"
// appended, M signing the letter, raw code, operator word, day and user; the
// BASEBASIC query is extended with "<letter><code without prefix>&NA=..&ID=.."
// and replaced by "SID=<n>&" and its scrambled form. The letter is 'S' for
// Shanghai, 'Z' otherwise. Taiwan: BASEBASIC + "&code=" + code.
// Names and the user ID are sent in the region's code page.
std::optional<QUrl> basicDataAddress(const ServerKeyTable& table, const STOCK_NAME& stock,
                                     const WebAddressContext& context);

// The message page address (%s_MEMBER) as it stands.
std::optional<QUrl> messagePageAddress(const ServerKeyTable& table);

// The virtual-market address + "?SID=<n>" + the scrambled "&R=NORMAL&ID=<user>".
std::optional<QUrl> virtualMarketAddress(const ServerKeyTable& table, const WebAddressContext& context);

// address with "Name=<name>" added to its query ('?' or '&' as the address
// needs). None for an address that is not http or https.
std::optional<QUrl> addressWithName(const QString& address, const QString& name);

// An http or https address from its encoded bytes; none for anything else.
std::optional<QUrl> webUrlFromEncoded(const QByteArray& encoded);

} // namespace qdx
