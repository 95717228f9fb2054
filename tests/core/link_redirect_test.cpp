// The server's redirect text, parsed strictly before it reaches a socket or a
// proxy header.
#include "core/link/redirect.h"

#include <gtest/gtest.h>

using namespace qdx;

// Only host:port is accepted, with the port from 1 to 65535; the text ends at its first zero byte.
TEST(Redirect, AcceptsHostAndPort)
{
    struct Case {
        QByteArray text;
        const char* host;
        quint16 port;
    };
    // 60 + 1 + 60 host characters plus ":12345" make 127, the longest text accepted; tooLong adds
    // one host character to reach 128.
    const QByteArray longHost = QByteArray(60, 'a') + '.' + QByteArray(60, 'b');
    const Case cases[] = {
        {"127.0.0.1:18544", "127.0.0.1", 18544},
        {"srv-2.example.com:80", "srv-2.example.com", 80},
        {"a:1", "a", 1},
        {"host:65535", "host", 65535},
        {QByteArray("10.0.0.1:8080\0junk", 18), "10.0.0.1", 8080},   // ends at a zero byte
        {longHost + ":12345", nullptr, 12345},                       // exactly 127 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto target = parseRedirect(c.text);
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->host, c.host ? QString::fromLatin1(c.host) : QString::fromLatin1(longHost));
        EXPECT_EQ(target->port, c.port);
    }
}

TEST(Redirect, RefusesAnythingElse)
{
    const QByteArray tooLong = QByteArray(60, 'a') + '.' + QByteArray(61, 'b') + ":12345";   // 128
    // Each refusal breaks one rule: a missing or empty part; a port out of range or not plain
    // digits; spaces or line breaks that could inject a header; dotted numbers that are no valid
    // IPv4 address; an empty label or one starting or ending with '-'; extra colons; brackets; a
    // scheme; or a non-ASCII byte.
    const QByteArray cases[] = {
        "127.0.0.1",          // no colon
        "",
        ":80",
        "host:",
        "host:0",
        "host:65536",
        "host:123456",
        "host:80a",
        "host:+80",
        "host: 80",
        "ho st:80",
        "host\r\nX-Evil: 1:80",
        "host:80\r\n",
        "1.2.3:80",            // numeric but not an address
        "300.1.1.1:80",
        "-bad.example:80",
        "bad-.example:80",
        "a..b:80",
        "host:80:90",
        "[::1]:80",
        "http://host:80",
        QByteArray("h\xe9st:80"),
        tooLong,
    };
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.toStdString());
        // A refused text gives an empty optional, never a partial target.
        EXPECT_FALSE(parseRedirect(text).has_value());
    }
}
