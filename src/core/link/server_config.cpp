/*
 * Parses the expanded server configuration reply into one of four variants. parseServerConfig cuts
 * the text at the first zero byte, reads a one-to-three-digit sub-type before the first ';', and
 * hands the rest to that sub-type's parser. Each parser walks the fields with forEachField and
 * splits key from value with splitField. Values are decoded from the region's code page. Every
 * address is checked as a web address, a host or an operator domain before it is kept; refused
 * ones are logged and left absent. List sizes are capped by the limits in the header.
 */
#include "core/link/server_config.h"

#include "core/config/brand_variant.h"
#include "core/config/domain_choice.h"
#include "core/link/server_host.h"
#include "core/text/code_page.h"
#include "core/text/script_convert.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

namespace qdx {

namespace {

// Refused server values are reported under this category.
Q_LOGGING_CATEGORY(lcServerConfig, "qdx.link.config")

constexpr int kHelpMenu = 1;
// Sub-type numbers as they appear before the first ';'; any other number makes parseServerConfig
// return nothing.
constexpr int kLoginNotice = 0;
constexpr int kKeyTable = 3;
constexpr int kClassLists = 4;

// Calls visit(field) for each ';'-separated field, empty ones included, until
// it returns false.
template <typename Visit>
void forEachField(QByteArrayView text, Visit visit)
{
    // Using <= lets a trailing ';' yield a final empty field: "a;b;" visits "a", "b" and "". An
    // empty text visits one empty field.
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(';', start);
        if (end < 0)
            end = text.size();
        if (!visit(text.sliced(start, end - start)))
            return;
        start = end + 1;
    }
}

struct KeyAndValue {
    QByteArrayView key;
    QByteArrayView value;   // empty when the field has no space
};

KeyAndValue splitField(QByteArrayView field)
{
    const qsizetype space = field.indexOf(' ');
    if (space < 0)
        return {field, {}};
    return {field.first(space), field.sliced(space + 1)};
}

// Only A–Z are folded. All other bytes, double-byte text included, must match exactly.
bool startsWithIgnoringCase(QByteArrayView field, QByteArrayView key)
{
    if (field.size() < key.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(field[i]) != lower(key[i]))
            return false;
    }
    return true;
}

void logRefused(QByteArrayView key, const QString& value, const char* why)
{
    // Only the first 120 characters of the value reach the log.
    qCWarning(lcServerConfig).noquote()
        << QStringLiteral("refused the server value of %1 (%2): %3")
               .arg(QString::fromLatin1(key), QString::fromLatin1(why), value.left(120));
}

// ---- sub-type 1 ----------------------------------------------------------

// A help address written without a scheme ("www.host/page", "host:8080/page")
// is a web page: it gets "http://". One that names a scheme keeps it and is
// then held to the http/https rule.
QString withDefaultWebScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    if (address.isEmpty() || scheme.match(address).hasMatch())
        return address;
    return QStringLiteral("http://") + address;
}

HelpMenu parseHelpMenu(QByteArrayView fields, const AppConfig& config)
{
    const CodePage page = codePageFor(config.region);
    HelpMenu menu;
    forEachField(fields, [&](QByteArrayView field) {
        const KeyAndValue kv = splitField(field);
        // Returning true moves on to the next field. Keyless fields and SHOWSCROLLMSG add no menu
        // item.
        if (kv.key.isEmpty() || kv.key == QByteArrayView("SHOWSCROLLMSG"))
            return true;
        const QString address = withDefaultWebScheme(decodeCodePage(kv.value, page).trimmed());
        // An item whose address is empty is dropped without a log entry; a non-web address is
        // dropped and logged.
        if (!isWebAddress(address)) {
            if (!address.isEmpty())
                logRefused("help item", address, "not an http or https address");
            return true;
        }
        // Captions arrive in the region's script; show them in the user's.
        QString caption = decodeCodePage(kv.key, page);
        // Taiwan captions become simplified in GB text mode, and China captions become traditional
        // outside it. Every other combination is left as received.
        if (config.region == Region::Taiwan && config.gbText())
            caption = traditionalToSimplified(caption);
        else if (config.region == Region::China && !config.gbText())
            caption = simplifiedToTraditional(caption);
        menu.items.append({caption, address});
        // Returning false ends the field walk once kMaxHelpItems items are held.
        return menu.items.size() < kMaxHelpItems;
    });
    return menu;
}

// ---- sub-type 3 ----------------------------------------------------------

enum class ValueRule {
    Web,          // an http or https address
    LongerWeb,    // ditto, 6 characters or more
    ServiceWeb,   // ditto, 11 characters or more
    Host,         // a host name or dotted IPv4 address, optionally ":port"
    Domain,       // a host name on the operator's domains, the start-up rule
    Notice,
    Protector,
};

// field stays null for the Notice and Protector rules, which parseKeyTable stores through their
// own parsers.
struct KeyRule {
    QByteArray key;
    ValueRule rule;
    std::optional<QString> ServerKeyTable::*field = nullptr;
};

// In the order the keys are tried: the first key a field begins with wins.
QList<KeyRule> keyRules(const QString& brandCode)
{
    // Brand "RBS" turns "_ABOUT" into the key "RBS_ABOUT".
    const QByteArray brand = brandCode.toLatin1();
    auto branded = [&](const char* suffix) { return brand + suffix; };
    using T = ServerKeyTable;
    return {
        {branded("_ABOUT"), ValueRule::Web, &T::about},
        {branded("_OPERATION_MANUAL"), ValueRule::Web, &T::operationManual},
        {branded("_UPDATE"), ValueRule::Web, &T::update},
        {branded("_ANNOUNCEMENT"), ValueRule::LongerWeb, &T::announcement},
        {"BASEBASIC", ValueRule::Web, &T::baseBasic},
        {"NEWPROBASIC", ValueRule::Web, &T::newProBasic},
        {"NEWBASIC", ValueRule::Web, &T::newBasic},
        {"VIRTUALTRADE", ValueRule::Web, &T::virtualTrade},
        {"CONNECTURL_1", ValueRule::Domain, &T::connectUrl1},
        {"CONNECTURL_2", ValueRule::Domain, &T::connectUrl2},
        {branded("_ROLLNEWS"), ValueRule::ServiceWeb, &T::rollNews},
        {branded("_COMPSERVICE"), ValueRule::Web, &T::compService},
        {branded("_HELPCOMMON"), ValueRule::Web, &T::helpCommon},
        {branded("_MEMBER"), ValueRule::Web, &T::member},
        {branded("_ROLLMSGMEMBER"), ValueRule::Web, &T::rollMsgMember},
        {branded("_SERVICE"), ValueRule::LongerWeb, &T::service},
        {branded("_HELPSIMPLE"), ValueRule::Web, &T::helpSimple},
        {branded("_BILLINLOGIN"), ValueRule::Web, &T::billingLogin},
        {branded("_NOTICE_1_URL"), ValueRule::Notice},
        {branded("_PROTECTOR_"), ValueRule::Protector},
        {branded("_BROWSERPOPUP"), ValueRule::Web, &T::browserPopup},
        {branded("_CHAT_URL"), ValueRule::Web, &T::chatUrl},
        {"SOUNDDATA", ValueRule::ServiceWeb, &T::soundData},
        {"TTSSOUNDDATA", ValueRule::ServiceWeb, &T::ttsSoundData},
        {"Background_Job_Host", ValueRule::Host, &T::backgroundJobHost},
        {"CHAT_SERVER", ValueRule::Host, &T::chatServer},
    };
}

// Returns the value if its rule accepts it, otherwise nothing. An empty value is always refused
// without logging, and so is one that fails a length rule.
std::optional<QString> checkedAddress(const KeyRule& rule, const QString& value)
{
    switch (rule.rule) {
    case ValueRule::LongerWeb:
        if (value.size() <= 5)
            return std::nullopt;
        break;
    case ValueRule::ServiceWeb:
        if (value.size() < 11)
            return std::nullopt;
        break;
    case ValueRule::Host:
        if (value.isEmpty())
            return std::nullopt;
        // Values hostAndPort does not accept are refused and logged.
        if (!hostAndPort(value, 1)) {
            logRefused(rule.key, value, "not a host name");
            return std::nullopt;
        }
        return value;
    case ValueRule::Domain:
        // The connect domains replace the ones chosen at start-up and are
        // remembered for the next start, so they pass the start-up test: a
        // peer cannot send the terminal, and the login that follows, to a
        // domain of its choosing.
        if (value.isEmpty())
            return std::nullopt;
        if (!isServerHost(value)) {
            logRefused(rule.key, value, "not a host name");
            return std::nullopt;
        }
        if (!isOperatorDomain(value, operatorDomainStems())) {
            logRefused(rule.key, value, "not on the operator's domains");
            return std::nullopt;
        }
        return value;
    // Web, LongerWeb and ServiceWeb all end in the web-address test below; the length rules were
    // applied above.
    default:
        break;
    }
    if (value.isEmpty())
        return std::nullopt;
    if (!isWebAddress(value)) {
        logRefused(rule.key, value, "not an http or https address");
        return std::nullopt;
    }
    return value;
}

// "interval,page,width". The page sits between the first and the last comma,
// so an address that itself holds commas survives.
std::optional<NoticeSetting> parseNotice(const KeyRule& rule, const QString& value)
{
    const qsizetype first = value.indexOf(QLatin1Char(','));
    if (first < 0)
        return std::nullopt;
    const qsizetype last = value.lastIndexOf(QLatin1Char(','));
    NoticeSetting notice;
    bool ok = false;
    const int interval = QStringView(value).first(first).trimmed().toInt(&ok);
    if (ok && interval > 0)
        notice.intervalMs = interval;
    if (last > first) {
        notice.page = value.mid(first + 1, last - first - 1).trimmed();
        const int width = QStringView(value).sliced(last + 1).trimmed().toInt(&ok);
        if (ok && width > 0)
            notice.width = width;
    } else {
        notice.page = value.mid(first + 1).trimmed();
    }
    if (!isWebAddress(notice.page)) {
        logRefused(rule.key, notice.page, "not an http or https address");
        return std::nullopt;
    }
    return notice;
}

std::optional<ProtectorLink> parseProtector(const KeyRule& rule, const QString& value)
{
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    ProtectorLink link{value.first(comma).trimmed(), value.sliced(comma + 1).trimmed()};
    if (!isWebAddress(link.address)) {
        logRefused(rule.key, link.address, "not an http or https address");
        return std::nullopt;
    }
    return link;
}

ServerKeyTable parseKeyTable(QByteArrayView fields, const AppConfig& config)
{
    const CodePage page = codePageFor(config.region);
    const QList<KeyRule> rules = keyRules(config.brandCode());
    ServerKeyTable table;
    forEachField(fields, [&](QByteArrayView field) {
        // The first rule whose key the field begins with handles it; the break below stops the
        // search.
        for (const KeyRule& rule : rules) {
            if (!startsWithIgnoringCase(field, rule.key))
                continue;
            const QString value = decodeCodePage(splitField(field).value, page).trimmed();
            switch (rule.rule) {
            case ValueRule::Notice:
                // A repeated key replaces the earlier result. A refused later value leaves the
                // entry absent, even if an earlier one was accepted.
                table.notice = parseNotice(rule, value);
                break;
            case ValueRule::Protector:
                // Protector links beyond kMaxProtectorLinks are ignored, but the other fields are
                // still read.
                if (table.protectorLinks.size() < kMaxProtectorLinks) {
                    if (auto link = parseProtector(rule, value))
                        table.protectorLinks.append(*link);
                }
                break;
            default:
                table.*rule.field = checkedAddress(rule, value);
                break;
            }
            break;
        }
        return true;
    });
    return table;
}

// ---- sub-type 4 ----------------------------------------------------------

ClassLists parseClassLists(QByteArrayView fields)
{
    ClassLists lists;
    // Entries go to the general list until a field starting with ':' switches to the detailed one.
    // Later ':' fields keep it there.
    QList<IndustryClass>* current = &lists.general;
    forEachField(fields, [&](QByteArrayView field) {
        if (field.startsWith(':')) {
            current = &lists.detailed;
            return true;
        }
        // When the general list is full, returning true keeps walking to reach the detailed list.
        // When the detailed list is full, returning false ends the walk.
        if (current->size() >= kMaxClassRecords)
            return current == &lists.general;   // keep looking for the second list
        // An entry is a code, a space and a name.
        const KeyAndValue kv = splitField(field);
        // Fields with no space, or with a leading space, are skipped. "A01 " still gives code
        // "A01" with an empty name.
        if (kv.key.isEmpty() || kv.key.size() == field.size())
            return true;
        current->append({truncateOnCharBoundary(kv.key, kMaxClassCodeBytes),
                         truncateOnCharBoundary(kv.value, kMaxClassNameBytes)});
        return true;
    });
    return lists;
}

} // namespace

bool isWebAddress(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

std::optional<ServerConfig> parseServerConfig(QByteArrayView expandedPayload,
                                              const AppConfig& config)
{
    // The payload is text: a zero byte ends it.
    const qsizetype end = expandedPayload.indexOf('\0');
    if (end >= 0)
        expandedPayload = expandedPayload.first(end);

    const qsizetype separator = expandedPayload.indexOf(';');
    // The ';' must sit at offset 1 to 3, so ";x", "1234;x" and text without ';' all return
    // nothing.
    if (separator <= 0 || separator > 3)
        return std::nullopt;
    int subType = 0;
    // Only decimal digits are allowed, and leading zeros are accepted: "03;" is sub-type 3.
    for (const char ch : expandedPayload.first(separator)) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        subType = subType * 10 + (ch - '0');
    }
    const QByteArrayView rest = expandedPayload.sliced(separator + 1);
    switch (subType) {
    case kLoginNotice:
        // The notice stays as raw bytes in the code page and is not decoded here.
        return LoginNotice{rest.toByteArray()};
    case kHelpMenu:
        return parseHelpMenu(rest, config);
    case kKeyTable:
        return parseKeyTable(rest, config);
    case kClassLists:
        return parseClassLists(rest);
    default:
        return std::nullopt;
    }
}

} // namespace qdx
