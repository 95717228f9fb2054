/*
 * Builds the HTML of the workspace and chat pages from a request's path and query. splitQuery cuts
 * the query into a leading bare value and name=value pairs, and shown decodes and escapes one
 * value for the page. unscrambled recovers the plain query from the "SID=<digit>" form.
 * workspacePageHtml picks the page by exact path and returns nothing for any other path, so the
 * caller can fall back to its own table; checkBasicSignature recomputes the MD5 signature of a
 * basic-data query.
 */
#include "workspace_web_pages.h"

#include "core/codec/md5_hex.h"
#include "core/codec/query_scrambler.h"
#include "core/text/code_page.h"
#include "core/web/web_page_address.h"

#include <QString>

namespace qdx {

namespace {

// Longest query the pages look at; a terminal's is far shorter.
constexpr qsizetype kMaxQuery = 2048;

struct Fields {
    QByteArray lead;                 // the text before the first '&' (a bare value)
    QList<QPair<QByteArray, QByteArray>> pairs;   // still percent-encoded
    // The first pair with this exact name wins. A missing name gives an empty value, which the
    // pages show as empty text.
    QByteArray value(const char* key) const
    {
        for (const auto& [name, value] : pairs)
            if (name == key)
                return value;
        return {};
    }
};

Fields splitQuery(QByteArrayView query)
{
    Fields fields;
    // Only the first kMaxQuery bytes are split. In "X1&NA=b&c" the lead is "X1", the pair is NA=b,
    // and "c" is dropped, because only the first part may lack '='.
    const QList<QByteArray> parts = query.first(std::min(query.size(), kMaxQuery)).toByteArray().split('&');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype equals = parts[i].indexOf('=');
        if (i == 0 && equals < 0)
            fields.lead = parts[i];
        else if (equals >= 0)
            fields.pairs.append({parts[i].left(equals), parts[i].mid(equals + 1)});
    }
    return fields;
}

// A percent-encoded value in the region's code page, escaped for HTML.
QByteArray shown(const QByteArray& encoded, bool taiwan)
{
    // The value is decoded as Big5 in the Taiwan region and as GB2312 otherwise, then
    // HTML-escaped, then encoded as UTF-8 to match the page's charset.
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded);
    return decodeCodePage(bytes, taiwan ? CodePage::Big5 : CodePage::Gb2312).toHtmlEscaped().toUtf8();
}

QByteArray twin(bool taiwan, const char* traditional, const char* simplified)
{
    return taiwan ? traditional : simplified;
}

QByteArray page(bool taiwan, const QByteArray& title, const QByteArray& body)
{
    return "<!DOCTYPE html>\n<html lang=\"" + QByteArray(taiwan ? "zh-TW" : "zh-CN")
           + "\"><head><meta charset=\"utf-8\"><title>" + title + "</title>"
           + "<style>body{font-family:sans-serif;margin:12px}table{border-collapse:collapse}"
             "td{border:1px solid #999;padding:3px 8px}</style></head>\n<body><h1>"
           + title + "</h1>" + body + "</body></html>\n";
}

QByteArray row(const QByteArray& label, const QByteArray& value)
{
    return "<tr><td>" + label + "</td><td>" + value + "</td></tr>";
}

// "SID=<n>" then the scrambled rest: the rest unscrambled, or nothing.
std::optional<QByteArray> unscrambled(QByteArrayView query)
{
    // Only the one character after "SID=" is read as the digit, and it selects the key. The
    // scrambled text starts right after it, past one optional '&'.
    if (!query.startsWith("SID=") || query.size() < 5 || query[4] < '0' || query[4] > '9')
        return std::nullopt;
    QByteArrayView rest = query.sliced(5);
    if (rest.startsWith('&'))
        rest = rest.sliced(1);
    // The scrambled part is cut to kMaxQuery bytes before it is unscrambled.
    return unscrambleQuery(rest.first(std::min(rest.size(), kMaxQuery)),
                           kDemoQueryKeys[std::size_t(query[4] - '0')]);
}

QByteArray basicPage(QByteArrayView query, bool taiwan)
{
    QByteArray body = "<table>";
    if (taiwan) {
        // In the Taiwan region the query is plain, and only its code field is shown.
        const Fields fields = splitQuery(query);
        body += row("代號", shown(fields.value("code"), taiwan));
    } else if (const std::optional<QByteArray> plain = unscrambled(query)) {
        // BASEBASIC: its own query first ("P="), then letter and code.
        const Fields fields = splitQuery(*plain);
        // The value of the first pair is shown as the code, whatever that pair is named.
        const QByteArray lead = fields.pairs.isEmpty() ? QByteArray() : fields.pairs.first().second;
        body += row("代号", shown(lead, taiwan)) + row("名称", shown(fields.value("NA"), taiwan))
                + row("帐号", shown(fields.value("ID"), taiwan));
    } else {
        const Fields fields = splitQuery(query);
        const QByteArray code = fields.pairs.isEmpty() ? QByteArray() : fields.pairs.first().second;
        body += row("代号", shown(code, taiwan)) + row("名称", shown(fields.value("NA"), taiwan))
                + row("帐号", shown(fields.value("ID"), taiwan))
                + row("签章", checkBasicSignature(query.sliced(std::min<qsizetype>(query.indexOf('=') + 1, query.size()))));
    }
    body += "</table><p>" + twin(taiwan, "示範基本面資料：本頁內容均為模擬。", "示范基本面资料：本页内容均为模拟。")
            + "</p>";
    return page(taiwan, twin(taiwan, "基本面", "基本面"), body);
}

} // namespace

QByteArray checkBasicSignature(QByteArrayView query)
{
    const Fields fields = splitQuery(query);
    // The lead must hold the letter and at least one code byte; this is tested on the
    // still-encoded text.
    if (fields.lead.size() < 2)
        return "bad signature";
    const QByteArray letterAndCode = QByteArray::fromPercentEncoding(fields.lead);
    const QByteArray day = fields.value("T");
    // The day is checked after the lead, so a query bad in both reports "bad signature".
    if (day.size() != 2)
        return "bad day";
    const QByteArray user = QByteArray::fromPercentEncoding(fields.value("ID"));
    // The signed text joins "ID", the decoded letter and code, kDemoSignatureWord, "T" and the
    // day, then "C" and the decoded account. The hex digest must equal the M field byte for byte,
    // and a failed digest counts as a bad signature.
    const std::optional<std::string> expected =
        Md5Hex(("ID" + letterAndCode + kDemoSignatureWord + "T" + day + "C" + user).toStdString());
    return expected && QByteArray::fromStdString(*expected) == fields.value("M") ? "ok" : "bad signature";
}

std::optional<QByteArray> workspacePageHtml(QByteArrayView path, QByteArrayView query, bool taiwan)
{
    if (path == "/announcement") {
        const Fields fields = splitQuery(query);
        return page(taiwan, twin(taiwan, "通告", "说明"),
                    "<p>" + twin(taiwan, "示範資料伺服器今日正常營運。", "示范数据服务器今日正常运营。") + "</p><p>"
                        + twin(taiwan, "帳號：", "帐号：") + shown(fields.value("ID"), taiwan) + "</p>");
    }
    if (path == "/basic")
        return basicPage(query, taiwan);
    if (path == "/virtual") {
        const std::optional<QByteArray> plain = unscrambled(query);
        // A query that does not unscramble is split as empty, so the account and mode cells are
        // empty.
        const Fields fields = splitQuery(plain.value_or(QByteArray()));
        return page(taiwan, twin(taiwan, "虛擬股城", "虚拟股城"),
                    "<table>" + row(twin(taiwan, "帳號", "帐号"), shown(fields.value("ID"), taiwan))
                        + row(twin(taiwan, "模式", "模式"), shown(fields.value("R"), taiwan)) + "</table><p>"
                        + twin(taiwan, "示範虛擬交易：資金一百萬元。", "示范虚拟交易：资金一百万元。") + "</p>");
    }
    if (path == "/chat") {
        const Fields fields = splitQuery(query);
        // The chat name is decoded as UTF-8, not through the region's code page like the other
        // pages' values.
        const QByteArray name = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.value("Name")))
                                    .toHtmlEscaped()
                                    .toUtf8();
        return page(taiwan, twin(taiwan, "線上客服", "在线客服"),
                    "<p>" + name + twin(taiwan, " 您好，示範客服稍後回覆。", " 您好，示范客服稍后回复。") + "</p>");
    }
    if (path == "/member")
        return page(taiwan, twin(taiwan, "信息", "信息"),
                    "<p>" + twin(taiwan, "示範期貨現貨信息：今日無重大消息。", "示范期货现货信息：今日无重大消息。")
                        + "</p>");
    if (path == "/protector")
        return page(taiwan, twin(taiwan, "示範連結", "示范链接"),
                    "<p>" + twin(taiwan, "連結選單的示範頁。", "链接菜单的示范页。") + "</p>");
    return std::nullopt;
}

} // namespace qdx
