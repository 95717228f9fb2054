/*
 * Builds server page addresses from the key table. Each builder re-encodes the configured address
 * with QUrl, appends percent-encoded user and stock fields, and passes the bytes through
 * webUrlFromEncoded, which lets out only valid http or https addresses that have a host. China
 * basic data is either signed with an MD5 digest or scrambled under a numbered query key.
 */
#include "core/web/web_page_address.h"

#include "core/codec/md5_hex.h"
#include "core/market/stock_kind.h"

namespace qdx {

namespace {

QByteArray encoded(const QString& address)
{
    return QUrl(address).toEncoded();
}

QByteArray percent(QByteArrayView bytes)
{
    return bytes.toByteArray().toPercentEncoding();
}

QByteArray twoDigits(int value)
{
    // Pads to two digits: 5 becomes "05", and 31 stays "31".
    return QByteArray::number(value).rightJustified(2, '0');
}

// Returns a pointer into the table, which is valid only while the table lives.
const QString* chinaBasicAddress(const ServerKeyTable& table)
{
    for (const std::optional<QString>* address : {&table.newProBasic, &table.newBasic, &table.baseBasic})
        if (*address)
            return &**address;
    return nullptr;
}

constexpr qsizetype kMinMessagePageLength = 10;

char marketLetter(const STOCK_NAME& stock)
{
    return stock.kind == kKindShanghai ? 'S' : 'Z';
}

// An out-of-range key number falls back to 0, so 12 or -1 gives 0, keeping the index at 0 or under
// kQueryKeyCount before queryKeys is indexed.
int keyNumber(int sid)
{
    return sid >= 0 && sid < kQueryKeyCount ? sid : 0;
}

std::optional<QUrl> chinaBasicData(const ServerKeyTable& table, const STOCK_NAME& stock,
                                   const WebAddressContext& context)
{
    const QString* chosen = chinaBasicAddress(table);
    if (!chosen)
        return std::nullopt;
    QByteArray address = encoded(*chosen);
    const qsizetype question = address.indexOf('?');
    // Without a query, the address is used as configured, with no stock or user fields.
    if (question < 0)
        return webUrlFromEncoded(address);

    const char letter = marketLetter(stock);
    const QByteArray user = encodeCodePage(context.userId, CodePage::Gb2312);
    const QByteArray name = stock.nameBytes().toByteArray();
    // The two newer addresses are signed; BASEBASIC is scrambled.
    if (table.newProBasic || table.newBasic) {
        const QByteArray day = twoDigits(context.dayOfMonth);
        const QByteArray rawCode = stock.rawCodeBytes().toByteArray();
        // The digest covers the unescaped raw code and user, while the appended fields carry their
        // percent-encoded forms.
        const std::optional<std::string> signature =
            Md5Hex(("ID" + QByteArray(1, letter) + rawCode + context.secrets.signatureWord + "T" + day + "C" + user)
                       .toStdString());
        // A failed digest, or one that is not 32 characters long, yields no address rather than an
        // unsigned one.
        if (!signature || signature->size() != 32)
            return std::nullopt;
        address += letter + percent(rawCode) + "&NA=" + percent(name) + "&ID=" + percent(user) + "&T=" + day
                   + "&M=" + QByteArray::fromStdString(*signature);
        return webUrlFromEncoded(address);
    }
    const QByteArrayView code = stock.codeBytes();
    // The first byte of the code is dropped, and a code of one byte or less contributes nothing.
    const QByteArray query = address.mid(question + 1) + letter + percent(code.size() > 1 ? code.sliced(1) : QByteArrayView())
                             + "&NA=" + percent(name) + "&ID=" + percent(user);
    const int sid = keyNumber(context.sid);
    return webUrlFromEncoded(address.left(question + 1) + "SID=" + QByteArray::number(sid) + '&'
                             + scrambleQuery(query, context.secrets.queryKeys[std::size_t(sid)]));
}

std::optional<QUrl> taiwanBasicData(const ServerKeyTable& table, const STOCK_NAME& stock,
                                    const WebAddressContext& context)
{
    if (!table.baseBasic)
        return std::nullopt;
    const QUrl base(*table.baseBasic);
    const bool bare = !context.bareCodeHost.isEmpty()
                      && base.host().compare(context.bareCodeHost, Qt::CaseInsensitive) == 0;
    return webUrlFromEncoded(base.toEncoded() + (bare ? QByteArray() : QByteArray("&code="))
                             + percent(stock.codeBytes()));
}

} // namespace

bool hasWebPage(const ServerKeyTable& table, WebPageKind kind, Region region, bool futuresSpot)
{
    switch (kind) {
    case WebPageKind::Announcement:
        return table.announcement.has_value();
    case WebPageKind::VirtualMarket:
        return table.virtualTrade.has_value();
    case WebPageKind::Messages:
        // Unlike messagePageAddress, this also requires the futures-spot edition and an address of
        // at least 10 characters.
        return futuresSpot && table.member && table.member->size() >= kMinMessagePageLength;
    case WebPageKind::BasicData:
        if (futuresSpot)
            return false;
        return region == Region::Taiwan ? table.baseBasic.has_value() : chinaBasicAddress(table) != nullptr;
    }
    return false;
}

std::optional<QUrl> announcementAddress(const ServerKeyTable& table, const WebAddressContext& context)
{
    if (!table.announcement)
        return std::nullopt;
    QByteArray address = encoded(*table.announcement);
    // The account is appended at the very end of the address in the region's code page, not placed
    // after the "ID=" that was found.
    if (address.contains("ID="))
        address += percent(encodeCodePage(context.userId, codePageFor(context.region)));
    return webUrlFromEncoded(address);
}

std::optional<QUrl> basicDataAddress(const ServerKeyTable& table, const STOCK_NAME& stock,
                                     const WebAddressContext& context)
{
    // An empty code gives none before either region is consulted.
    if (stock.codeBytes().isEmpty())
        return std::nullopt;
    return context.region == Region::Taiwan ? taiwanBasicData(table, stock, context)
                                            : chinaBasicData(table, stock, context);
}

std::optional<QUrl> messagePageAddress(const ServerKeyTable& table)
{
    if (!table.member)
        return std::nullopt;
    return webUrlFromEncoded(encoded(*table.member));
}

std::optional<QUrl> virtualMarketAddress(const ServerKeyTable& table, const WebAddressContext& context)
{
    if (!table.virtualTrade)
        return std::nullopt;
    QByteArray address = encoded(*table.virtualTrade);
    const int sid = keyNumber(context.sid);
    const QByteArray user = encodeCodePage(context.userId, codePageFor(context.region));
    address += (address.contains('?') ? "&SID=" : "?SID=") + QByteArray::number(sid)
               + scrambleQuery("&R=NORMAL&ID=" + percent(user), context.secrets.queryKeys[std::size_t(sid)]);
    return webUrlFromEncoded(address);
}

std::optional<QUrl> addressWithName(const QString& address, const QString& name)
{
    QByteArray bytes = encoded(address);
    // The name is sent as UTF-8, unlike the account, which the other builders convert to a code
    // page.
    bytes += (bytes.contains('?') ? "&Name=" : "?Name=") + percent(name.toUtf8());
    return webUrlFromEncoded(bytes);
}

std::optional<QUrl> webUrlFromEncoded(const QByteArray& encoded)
{
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    // StrictMode rejects malformed encodings, and the empty-host check rejects relative or
    // host-less addresses that QUrl still counts as valid.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

} // namespace qdx
