// The demo server's workspace and chat pages read back what the terminal's
// addresses carry: the pages are built from addresses made by the terminal's
// own address builder, so a change on either side that breaks the other
// shows here.
#include "web_pages.h"
#include "workspace_web_pages.h"

#include "core/web/web_page_address.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

// Sends only the path and query, as a browser would, straight to the page handler, and returns the
// body after the blank line that ends the headers.
QByteArray body(const QUrl& url, bool taiwan)
{
    const QByteArray head = "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n\r\n";
    const WebResponse answer = answerWebRequest(head, taiwan);
    EXPECT_EQ(answer.status, 200) << head.toStdString();
    return answer.bytes.mid(answer.bytes.indexOf("\r\n\r\n") + 4);
}

STOCK_NAME shanghai()
{
    STOCK_NAME stock;
    stock.kind = 1;   // Shanghai
    stock.setCode("0600000");
    stock.setRawCode("600000");
    // The name is stored encoded in GB2312 as the terminal stores it; the page must show it
    // decoded.
    stock.setName(encodeCodePage(QStringLiteral("浦发银行"), CodePage::Gb2312));
    return stock;
}

WebAddressContext context(const char* user, int sid)
{
    WebAddressContext context;
    context.userId = QString::fromUtf8(user);
    // The day of the month is signed into the address as T=18.
    context.dayOfMonth = 18;
    context.sid = sid;
    return context;
}

TEST(WorkspaceWebPagesTest, PagesShowWhatTheTerminalsAddressesCarry)
{
    ServerKeyTable table;
    // The host and port are never contacted; the addresses are only built and their paths answered
    // directly.
    table.newProBasic = QStringLiteral("http://127.0.0.1:1/basic?CODE=");
    table.virtualTrade = QStringLiteral("http://127.0.0.1:1/virtual");
    table.announcement = QStringLiteral("http://127.0.0.1:1/announcement?ID=");

    const QByteArray basic = body(*basicDataAddress(table, shanghai(), context("demo", 0)), false);
    // The page shows the code with its S prefix and "ok" as the result of its signature check.
    EXPECT_TRUE(basic.contains("<td>S600000</td>")) << basic.toStdString();
    EXPECT_TRUE(basic.contains("<td>浦发银行</td>")) << basic.toStdString();
    EXPECT_TRUE(basic.contains("<td>ok</td>")) << basic.toStdString();

    // Each sid must still yield a page showing the user and a NORMAL state.
    for (int sid : {0, 4, 9}) {
        const QByteArray page = body(*virtualMarketAddress(table, context("demo", sid)), false);
        EXPECT_TRUE(page.contains("<td>demo</td>")) << sid;
        EXPECT_TRUE(page.contains("<td>NORMAL</td>")) << sid;
    }

    // Markup in an account is shown as text, never as markup.
    const QByteArray announcement = body(*announcementAddress(table, context("<b>x</b>", 0)), false);
    // The tags arrive escaped as entities, and the raw tag never appears.
    EXPECT_TRUE(announcement.contains("&lt;b&gt;x&lt;/b&gt;"));
    EXPECT_FALSE(announcement.contains("<b>x"));

    const QByteArray chat = body(*addressWithName(QStringLiteral("http://127.0.0.1:1/chat"), QStringLiteral("demo")),
                                 false);
    EXPECT_TRUE(chat.contains("demo"));
}

TEST(WorkspaceWebPagesTest, SignatureChecks)
{
    ServerKeyTable table;
    table.newProBasic = QStringLiteral("http://h/basic?CODE=");
    // The signed part is the query after its first '=', the CODE= that the key table's address
    // ends with.
    const QByteArray query = basicDataAddress(table, shanghai(), context("demo", 0))->query(QUrl::FullyEncoded).toLatin1();
    const QByteArray signedPart = query.mid(query.indexOf('=') + 1);
    EXPECT_EQ(checkBasicSignature(signedPart), "ok");
    QByteArray otherUser = signedPart;
    // Changing the user or the day after signing must fail the check.
    otherUser.replace("ID=demo", "ID=demx");
    EXPECT_EQ(checkBasicSignature(otherUser), "bad signature");
    QByteArray otherDay = signedPart;
    otherDay.replace("T=18", "T=19");
    EXPECT_EQ(checkBasicSignature(otherDay), "bad signature");
    // A short query that is not a signed one is refused as "bad day", and an empty one as "bad
    // signature".
    EXPECT_EQ(checkBasicSignature("S600000&T=1"), "bad day");
    EXPECT_EQ(checkBasicSignature(""), "bad signature");
}

} // namespace
} // namespace qdx
