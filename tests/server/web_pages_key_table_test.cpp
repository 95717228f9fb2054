// The key table names the demo server's web pages unless --no-web-pages asks
// for a server without any.
#include "server_content.h"
#include "server_options.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

TEST(WebPagesKeyTableTest, KeyTableNamesThePagesUnlessTold)
{
    // The brand code prefixes the page keys, so "RB" yields keys such as RB_MEMBER.
    ContentContext content;
    content.httpPort = 8080;
    content.brandCode = QStringLiteral("RB");
    const QByteArray withPages = keyTablePayload(content);
    for (const char* key : {"RB_ANNOUNCEMENT ", "NEWPROBASIC ", "VIRTUALTRADE ", "RB_CHAT_URL ", "RB_PROTECTOR_ ", "RB_MEMBER "})
        EXPECT_TRUE(withPages.contains(key)) << key;
    // With the Big5 code page the table also carries a BASEBASIC key.
    content.codePage = CodePage::Big5;
    EXPECT_TRUE(keyTablePayload(content).contains("BASEBASIC "));

    const QStringList arguments{QStringLiteral("qdx-demo-server"), QStringLiteral("--no-web-pages")};
    const ServerOptionsResult parsed = parseServerOptions(arguments);
    ASSERT_TRUE(parsed.options);
    // The flag goes through the real option parser, and the keys are checked without the brand
    // prefix so no brand's page key can remain.
    content.webPages = parsed.options->webPages;
    const QByteArray without = keyTablePayload(content);
    for (const char* key : {"_ANNOUNCEMENT", "BASIC", "VIRTUALTRADE", "_CHAT_URL", "_MEMBER", "_PROTECTOR_", "_NOTICE_1_URL",
                            "_ROLLNEWS"})
        EXPECT_FALSE(without.contains(key)) << key;
}

} // namespace
} // namespace qdx
