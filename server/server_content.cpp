/*
 * Builds the texts the server sends at and after login from a ContentContext: status and refusal
 * texts, the notice, help items, key table, industry class lists, pop-up texts, heartbeat and
 * redirect. Each text comes as a Traditional and Simplified pair; one is picked by the context's
 * code page and encoded in it. Every web address points at the loopback address and the context's
 * HTTP port. Payloads of reply 253 open with their sub-type and a ';'.
 */
#include "server_content.h"

#include "core/config/brand_variant.h"
#include "instrument_universe.h"

namespace qdx {

namespace {

// The Traditional text in Big5 or its Simplified twin in GB2312.
QByteArray twin(const ContentContext& context, const char* traditional, const char* simplified)
{
    // Any code page other than Big5 takes the Simplified text, still encoded in that code page.
    const bool big5 = context.codePage == CodePage::Big5;
    return encodeCodePage(QString::fromUtf8(big5 ? traditional : simplified), context.codePage);
}

QByteArray url(const ContentContext& context, const char* path)
{
    return "http://127.0.0.1:" + QByteArray::number(context.httpPort) + path;
}

} // namespace

ContentContext defaultContentContext(CodePage codePage, quint16 httpPort, bool afterHours)
{
    // Only the code page, port, after-hours flag, brand code and domains are set. Ranking and chat
    // ports stay 0, so the key table leaves those entries out, and webPages stays true.
    const BrandVariant variant = brandVariantFor(builtVariantRow());
    return ContentContext{codePage, httpPort, variant.brandCode, variant.defaultDomains, afterHours};
}

QByteArray loginAcceptedPayload(const ContentContext& context, const QByteArray& watchListSection)
{
    QByteArray payload = twin(context, "使用中", "使用中");
    // The after-hours word follows the status word directly, with no separator, before the ';'
    // that opens the watch-list section.
    if (context.afterHours)
        payload += twin(context, "盤後", "盘后");
    return payload + ';' + watchListSection;
}

QByteArray loginRefusedPayload(const ContentContext& context)
{
    return twin(context, "帳號或密碼錯誤", "帐号或密码错误");
}

QByteArray loginNoticePayload(const ContentContext& context)
{
    return "0;" + twin(context, "歡迎使用示範資料伺服器。行情均為模擬資料，僅供展示與測試。",
                       "欢迎使用示范数据服务器。行情均为模拟数据，仅供展示与测试。");
}

QByteArray helpItemsPayload(const ContentContext& context)
{
    // Each help item is written "title url;", and a last field carries the SHOWSCROLLMSG 1
    // setting.
    return "1;" + twin(context, "操作說明", "操作说明") + ' ' + url(context, "/help") + ';'
           + twin(context, "關於", "关于") + ' ' + url(context, "/about") + ';'
           + "SHOWSCROLLMSG 1;";
}

QByteArray keyTablePayload(const ContentContext& context)
{
    const QByteArray brand = context.brandCode.toLatin1();
    QByteArray payload = "3;";
    // Every entry is "key value;", with key and value split by one space.
    const auto field = [&payload](const QByteArray& key, const QByteArray& value) {
        payload += key + ' ' + value + ';';
    };
    // With webPages false, only the sound, domain and port entries below are sent.
    if (context.webPages) {
        field(brand + "_ABOUT", url(context, "/about"));
        field(brand + "_OPERATION_MANUAL", url(context, "/manual"));
        field(brand + "_ROLLNEWS", url(context, "/news?x=1"));
        field(brand + "_UPDATE", "https://127.0.0.1/update");
        field(brand + "_BILLINLOGIN", url(context, "/guide"));
        field(brand + "_COMPSERVICE", url(context, "/service"));
        field(brand + "_HELPCOMMON", url(context, "/help"));
        field(brand + "_NOTICE_1_URL", "10000," + url(context, "/notice") + ",300");
        field(brand + "_BROWSERPOPUP", url(context, "/popup"));
        // The workspace pages: the terminal appends the account to the
        // announcement address and the instrument to the basic-data one.
        field(brand + "_ANNOUNCEMENT", url(context, "/announcement?ID="));
        // Big5 terminals get the BASEBASIC key with a fixed market query; the others get
        // NEWPROBASIC, whose address ends in "CODE=".
        if (context.codePage == CodePage::Big5)
            field("BASEBASIC", url(context, "/basic?market=tw"));
        else
            field("NEWPROBASIC", url(context, "/basic?CODE="));
        field("VIRTUALTRADE", url(context, "/virtual"));
        field(brand + "_CHAT_URL", url(context, "/chat"));
        // The futures-spot edition's message page (F6).
        field(brand + "_MEMBER", url(context, "/member"));
        field(brand + "_PROTECTOR_", twin(context, "示範連結", "示范链接") + ',' + url(context, "/protector"));
    }
    field("SOUNDDATA", url(context, "/sound"));   // the terminal adds the query
    // At most the first two domains are sent, as CONNECTURL_1 and CONNECTURL_2; fewer domains give
    // fewer entries.
    for (qsizetype i = 0; i < context.domains.size() && i < 2; ++i)
        field("CONNECTURL_" + QByteArray::number(i + 1), context.domains[i].toLatin1());
    // A port of 0 leaves its entry out.
    if (context.rankingPort != 0)
        field("Background_Job_Host", "127.0.0.1:" + QByteArray::number(context.rankingPort));
    if (context.chatPort != 0)
        field("CHAT_SERVER", "127.0.0.1:" + QByteArray::number(context.chatPort));
    return payload;
}

QByteArray classListsPayload(const ContentContext& context)
{
    QByteArray payload = "4;";
    for (const IndustryClass& group : industryGroups())
        payload += QByteArray(group.code) + ' ' + twin(context, group.traditional, group.simplified) + ';';
    // A lone ':' field ends the group list.
    payload += ":;";
    for (const IndustryClass& entry : industryClasses())
        payload += QByteArray(entry.code) + ' ' + twin(context, entry.traditional, entry.simplified) + ';';
    return payload;
}

QByteArray popupStockMessagePayload(const ContentContext& context, const Instrument& instrument)
{
    // The signal word ("buy") also picks the alarm sound of the sound service.
    return context.brandCode.toLatin1() + "Decision\x1b" + instrument.code + ' ' + instrument.name + ' '
           + twin(context, "買進訊號（示範）", "买进讯号（示范）");
}

QByteArray popupLinePayload(const ContentContext& context)
{
    return twin(context, "示範資料伺服器：本訊息僅供測試。", "示范数据服务器：本讯息仅供测试。");
}

QByteArray popupAlarmsPayload(const ContentContext& context, const Instrument& instrument)
{
    return instrument.name + ' ' + twin(context, "價格突破警示", "价格突破警示") + ';' + instrument.name + ' '
           + twin(context, "成交量警示", "成交量警示");
}

QByteArray heartbeatPayload()
{
    return QByteArrayLiteral("1");
}

QByteArray redirectPayload(quint16 port)
{
    return "127.0.0.1:" + QByteArray::number(port);
}

} // namespace qdx
