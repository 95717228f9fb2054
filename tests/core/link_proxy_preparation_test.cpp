/*
 * Checks which settings and targets makeProxyHandshake refuses, returning nullptr with an error
 * text, and which limits it still accepts. It then traces how the HTTP tunnel kind alternates
 * across reconnect attempts, through nextProxyModeCounter and isPostTunnel.
 */
#include "link_proxy_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using namespace proxytest;

TEST(ProxyPreparation, RefusesTargetsAndCredentialsItCannotSendSafely)
{
    const QString name256(256, QLatin1Char('a'));
    const QString user256(256, QLatin1Char('u'));
    // The string is 128 characters but 256 bytes, so the SOCKS5 limit is counted in encoded bytes,
    // not characters.
    const QString twoByteChars128(128, QChar(0x00E9));   // 256 bytes in UTF-8
    struct Case {
        const char* name;
        ProxySettings settings;
        ProxyTarget target;
    };
    // SOCKS4 needs a dotted IPv4 address of exactly four parts, each one to three ASCII digits no
    // greater than 255, with no sign or space. SOCKS5 refuses an empty name, a name marked as a
    // known address, and any name, user or password over 255 bytes, the most a one-byte length
    // field holds. An HTTP host may hold no space, line end, slash, at sign, colon or non-ASCII
    // letter, and HTTP credentials may hold no CR, LF or NUL. Port 0, an unknown kind and a proxy
    // not in use are refused.
    const Case cases[] = {
        {"proxy not in use", ProxySettings{false, ProxyKind::Http, "127.0.0.1", 8080, {}, {}}, {"h.example.com", 80, false}},
        {"unknown kind", proxy(static_cast<ProxyKind>(7)), {"127.0.0.1", 80, true}},
        {"SOCKS4, host name", proxy(ProxyKind::Socks4), {"spot.c.example.com", 18543, false}},
        {"SOCKS4, three parts", proxy(ProxyKind::Socks4), {"10.0.1", 18543, true}},
        {"SOCKS4, five parts", proxy(ProxyKind::Socks4), {"10.0.0.1.5", 18543, true}},
        {"SOCKS4, part over 255", proxy(ProxyKind::Socks4), {"10.0.0.256", 18543, true}},
        {"SOCKS4, empty part", proxy(ProxyKind::Socks4), {"10..0.1", 18543, true}},
        {"SOCKS4, sign", proxy(ProxyKind::Socks4), {"10.0.0.+1", 18543, true}},
        {"SOCKS4, four digits", proxy(ProxyKind::Socks4), {"10.0.0.0001", 18543, true}},
        {"SOCKS4, space", proxy(ProxyKind::Socks4), {" 10.0.0.1", 18543, true}},
        {"SOCKS4, non-ASCII digit", proxy(ProxyKind::Socks4), {QStringLiteral("10.0.0.\u0661"), 18543, true}},
        {"SOCKS4, port 0", proxy(ProxyKind::Socks4), {"10.0.0.1", 0, true}},
        {"SOCKS5, known address that is a name", proxy(ProxyKind::Socks5), {"h.example.com", 18543, true}},
        {"SOCKS5, name of 256 bytes", proxy(ProxyKind::Socks5), {name256, 18543, false}},
        {"SOCKS5, user of 256 bytes", proxy(ProxyKind::Socks5, user256, "p"), {"h.example.com", 18543, false}},
        {"SOCKS5, password of 256 UTF-8 bytes", proxy(ProxyKind::Socks5, "u", twoByteChars128),
         {"h.example.com", 18543, false}},
        {"SOCKS5, port 0", proxy(ProxyKind::Socks5), {"h.example.com", 0, false}},
        {"SOCKS5, empty name", proxy(ProxyKind::Socks5), {"", 18543, false}},
        {"HTTP, header injected through the host",
         proxy(ProxyKind::Http), {"h.example.com:80 HTTP/1.1\r\nX-Injected: 1\r\nX:", 18543, false}},
        {"HTTP, bare line feed", proxy(ProxyKind::Http), {"h.example.com\nX: 1", 18543, false}},
        {"HTTP, space", proxy(ProxyKind::Http), {"h.example.com HTTP/1.0", 18543, false}},
        {"HTTP, path", proxy(ProxyKind::Http), {"h.example.com/x", 18543, false}},
        {"HTTP, user part", proxy(ProxyKind::Http), {"me@h.example.com", 18543, false}},
        {"HTTP, port inside the host", proxy(ProxyKind::Http), {"h.example.com:25", 18543, false}},
        {"HTTP, non-ASCII name", proxy(ProxyKind::Http), {QStringLiteral("h\u00f6st.example.com"), 18543, false}},
        {"HTTP, known address that is a name", proxy(ProxyKind::Http), {"h.example.com", 18543, true}},
        {"HTTP, CR LF in the user", proxy(ProxyKind::Http, "u\r\nX-Injected: 1", "p"), {"h.example.com", 18543, false}},
        {"HTTP, line feed in the password", proxy(ProxyKind::Http, "u", "p\n"), {"h.example.com", 18543, false}},
        {"HTTP, NUL in the password", proxy(ProxyKind::Http, "u", QString(QChar(0)) + "p"), {"h.example.com", 18543, false}},
        {"HTTP, port 0", proxy(ProxyKind::Http), {"h.example.com", 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(makeProxyHandshake(c.settings, c.target, 0, &error), nullptr);
        EXPECT_FALSE(error.isEmpty());
        // A null error pointer must be accepted as well, and the refusal must not depend on
        // whether the mode counter is 0 or 1.
        EXPECT_EQ(makeProxyHandshake(c.settings, c.target, 1, nullptr), nullptr);
    }
}

TEST(ProxyPreparation, AcceptsTheLimits)
{
    const QString name255(255, QLatin1Char('a'));
    const QString user255(255, QLatin1Char('u'));
    struct Case { const char* name; ProxySettings settings; ProxyTarget target; };
    // Each case sits one step inside a refusal above: 255-byte SOCKS5 fields, leading zeros that
    // keep a part at three digits, and a colon or non-ASCII letters in HTTP credentials, which go
    // out Base64-encoded.
    const Case cases[] = {
        {"SOCKS4, leading zeros", proxy(ProxyKind::Socks4), {"010.000.0.1", 65535, true}},
        // SOCKS4 sends no user at all.
        {"SOCKS4, user never sent", proxy(ProxyKind::Socks4, "u\r\n", "p"), {"10.0.0.1", 1, true}},
        {"SOCKS5, name of 255 bytes", proxy(ProxyKind::Socks5), {name255, 18543, false}},
        {"SOCKS5, user and password of 255 bytes", proxy(ProxyKind::Socks5, user255, user255),
         {"10.0.0.1", 18543, true}},
        {"HTTP, name with dashes and digits", proxy(ProxyKind::Http), {"futures-2.c.Example-9.com", 80, false}},
        {"HTTP, user with a colon and non-ASCII", proxy(ProxyKind::Http, QStringLiteral("d\u00e9:mo"), "p:w"),
         {"10.0.0.1", 18543, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_NE(makeProxyHandshake(c.settings, c.target, 0, &error), nullptr) << error.toStdString();
    }
}

// The tunnel kind of each attempt when every attempt ends in a disconnect:
// the attempt counter moves on, then the mode counter follows it.
QByteArray tunnelKinds(unsigned attemptCounter, int attempts)
{
    // The handshake is rebuilt for each attempt from the current mode counter, as a reconnect
    // would do. Only the first bytes of start() tell CONNECT from POST, and '?' marks anything
    // else.
    unsigned modeCounter = 0;
    QByteArray kinds;
    for (int i = 0; i < attempts; ++i) {
        auto handshake = makeProxyHandshake(proxy(ProxyKind::Http), {"h.example.com", 80, false}, modeCounter, nullptr);
        const QByteArray request = handshake->start();
        kinds += request.startsWith("POST ") ? 'P' : request.startsWith("CONNECT ") ? 'C' : '?';
        ++attemptCounter;
        // nextProxyModeCounter gets the attempt counter after the increment. In the checks below
        // it advances the mode counter when that attempt counter is even (5 with 4 gives 6) and
        // holds it when odd (5 with 3 stays 5).
        modeCounter = nextProxyModeCounter(modeCounter, attemptCounter);
    }
    return kinds;
}

TEST(ProxyPreparation, HttpTunnelKindChangesEverySecondAttempt)
{
    // From the first attempt counter of a fresh installation (1): CONNECT,
    // POST, POST, CONNECT, ...
    EXPECT_EQ(tunnelKinds(1, 8), "CPPCCPPC");
    // From an even attempt counter: CONNECT, CONNECT, POST, POST, ...
    EXPECT_EQ(tunnelKinds(0, 8), "CCPPCCPP");
    // From 2, mode 0 gives C, and attempt 3 keeps mode 0 for another C. Attempt 4 moves to mode 1
    // and attempt 5 keeps it, giving P twice.
    EXPECT_EQ(tunnelKinds(2, 4), "CCPP");

    EXPECT_EQ(nextProxyModeCounter(5, 4), 6u);
    EXPECT_EQ(nextProxyModeCounter(5, 3), 5u);
    // An odd mode counter selects POST and an even one CONNECT.
    EXPECT_TRUE(isPostTunnel(1));
    EXPECT_FALSE(isPostTunnel(2));
}

} // namespace
} // namespace qdx
