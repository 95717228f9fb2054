/*
 * Checks the HTTP proxy handshake that makeProxyHandshake builds: the request start() writes for a
 * CONNECT or a POST tunnel, how the proxy's answer is judged as it arrives, the cap on that
 * answer's header, and the frame header postFrameHeader derives from a POST request. The mode
 * counter picks the tunnel kind; the cases here use even counters for CONNECT and odd ones for
 * POST. Each answer case is replayed through drive for every piece size in kPieces and with both
 * counters, and must come out the same each time.
 */
#include "core/link/http_tunnel_handshake.h"
#include "link_proxy_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using namespace proxytest;
using Status = ProxyHandshake::Status;

// Builds an HTTP handshake with the given mode counter. EXPECT_TRUE only reports a refusal and its
// error text, so callers check the result with ASSERT_TRUE before they use it.
std::unique_ptr<ProxyHandshake> http(const ProxyTarget& target, unsigned counter, const QString& user = {},
                                     const QString& password = {})
{
    QString error;
    auto handshake = makeProxyHandshake(proxy(ProxyKind::Http, user, password), target, counter, &error);
    EXPECT_TRUE(handshake) << error.toStdString();
    return handshake;
}

// These are the fixed header lines a POST tunnel request carries, in this order, between its
// request line and any Proxy-Authorization line.
const QByteArray kPostLines = "User-Agent: QDX/2.2\r\nAccept: */*\r\nProxy-Connection: Keep-Alive\r\n"
                              "Connection: Keep-Alive\r\nPragma: no-cache\r\n";

TEST(ProxyHttp, HeaderFollowsTheTunnelKindTargetAndCredentials)
{
    const QString longUser(60, QLatin1Char('u'));
    // 60 + 1 + 8 bytes encode to 92 characters: one line, no CR LF inside.
    const QByteArray longCredentials = QByteArray(60, 'u').append(":password").toBase64();
    // 76 characters is the MIME Base64 line length, so only a value longer than that shows the
    // encoder puts no line break inside the Proxy-Authorization value.
    ASSERT_GT(longCredentials.size(), 76);

    struct Case {
        const char* name;
        ProxyTarget target;
        unsigned counter;
        QString user, password;
        QByteArray expected;
    };
    // Counters 0 and 2 give CONNECT, and 1 and 3 give POST. A POST request ends with one space
    // after its empty line. Both kinds add Proxy-Authorization only when a user or a password is
    // set, and either one alone still yields a Basic value.
    const Case cases[] = {
        {"CONNECT by name", {"spot.c.example.com", 18543, false}, 0, {}, {},
         "CONNECT spot.c.example.com:18543 HTTP/1.1\r\nUser-Agent: VAD/1.21\r\n\r\n"},
        // Port 80 keeps its number in a CONNECT tunnel.
        {"CONNECT port 80", {"spot.c.example.com", 80, false}, 2, {}, {},
         "CONNECT spot.c.example.com:80 HTTP/1.1\r\nUser-Agent: VAD/1.21\r\n\r\n"},
        {"CONNECT by address with credentials", {"10.0.0.7", 18543, true}, 0, "user", "secret",
         "CONNECT 10.0.0.7:18543 HTTP/1.1\r\nUser-Agent: VAD/1.21\r\n"
         "Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n\r\n"},
        {"CONNECT, user only", {"h.example.com", 18543, false}, 0, "u", {},
         "CONNECT h.example.com:18543 HTTP/1.1\r\nUser-Agent: VAD/1.21\r\nProxy-Authorization: Basic dTo=\r\n\r\n"},
        {"CONNECT, password only", {"h.example.com", 18543, false}, 0, {}, "p",
         "CONNECT h.example.com:18543 HTTP/1.1\r\nUser-Agent: VAD/1.21\r\nProxy-Authorization: Basic OnA=\r\n\r\n"},
        {"CONNECT, credentials past one Base64 line", {"h.example.com", 18543, false}, 0, longUser, "password",
         "CONNECT h.example.com:18543 HTTP/1.1\r\nUser-Agent: VAD/1.21\r\nProxy-Authorization: Basic "
             + longCredentials + "\r\n\r\n"},
        // POST names port 80 by the host alone, any other port with it.
        {"POST port 80", {"spot.c.example.com", 80, false}, 1, {}, {},
         "POST http://spot.c.example.com HTTP/1.1\r\n" + kPostLines + "\r\n "},
        {"POST other port", {"10.0.0.7", 18543, true}, 3, {}, {},
         "POST http://10.0.0.7:18543 HTTP/1.1\r\n" + kPostLines + "\r\n "},
        {"POST with credentials", {"spot.c.example.com", 80, false}, 1, "user", "secret",
         "POST http://spot.c.example.com HTTP/1.1\r\n" + kPostLines
             + "Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n\r\n "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handshake = http(c.target, c.counter, c.user, c.password);
        ASSERT_TRUE(handshake);
        EXPECT_EQ(shown(handshake->start()), shown(c.expected));
    }
}

TEST(ProxyHttp, OnlyA2xxStatusLineEstablishesTheTunnel)
{
    struct Case { const char* name; QByteArray answer; Status status; QByteArray leftover; };
    // A 2xx status line needs HTTP/ at the first byte, then exactly three digits followed by a
    // space or the line end. The reason text and the header values are never read for the code.
    // The first empty line ends the header, and everything after it is tunnel data returned as
    // leftover. A 1xx answer fails instead of being skipped, and an answer without its empty line
    // stays InProgress.
    const Case cases[] = {
        {"200 with a header line and data", "HTTP/1.0 200 Connection established\r\nX: y\r\n\r\nDATA",
         Status::Established, "DATA"},
        {"200, nothing after", "HTTP/1.1 200 OK\r\n\r\n", Status::Established, {}},
        {"204 without a reason", "HTTP/1.1 204\r\n\r\n", Status::Established, {}},
        // Tunnelled bytes may look like anything, an empty line included.
        {"data that looks like a header", "HTTP/1.1 200 OK\r\n\r\n\x08\r\n\r\nHTTP/1.1 407 x\r\n",
         Status::Established, "\x08\r\n\r\nHTTP/1.1 407 x\r\n"},
        {"407", "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"p\"\r\n\r\n",
         Status::Failed, {}},
        {"403 whose reason says 200", "HTTP/1.1 403 Forbidden 200\r\n\r\n", Status::Failed, {}},
        {"302 with 200 only in header values", "HTTP/1.1 302 Found\r\nLocation: http://x/200\r\nX-Code: 200\r\n\r\n",
         Status::Failed, {}},
        {"100 Continue", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n\r\n", Status::Failed, {}},
        {"no protocol", "200 OK\r\n\r\n", Status::Failed, {}},
        {"four-digit status", "HTTP/1.1 2000 OK\r\n\r\n", Status::Failed, {}},
        {"status glued to the reason", "HTTP/1.1 200OK\r\n\r\n", Status::Failed, {}},
        {"text before the protocol", "xHTTP/1.1 200 OK\r\n\r\n", Status::Failed, {}},
        {"empty first line", "\r\n\r\nHTTP/1.1 200 OK\r\n\r\n", Status::Failed, {}},
        {"SOCKS answer", QByteArray("\x05\x00\x00\x01\r\n\r\n", 8), Status::Failed, {}},
        {"header not ended", "HTTP/1.1 200 OK\r\nX: y\r\n", Status::InProgress, {}},
        {"status line not ended", "HTTP/1.1 200 OK", Status::InProgress, {}},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : kPieces) {
            // A CONNECT handshake (counter 0) and a POST handshake (counter 1) must read the
            // answer the same way.
            for (const unsigned counter : {0u, 1u}) {
                SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece << ", counter " << counter);
                auto handshake = http({"h.example.com", 18543, false}, counter);
                ASSERT_TRUE(handshake);
                handshake->start();
                const Outcome outcome = drive(*handshake, c.answer, piece);
                EXPECT_STREQ(statusName(outcome.status), statusName(c.status));
                EXPECT_EQ(shown(outcome.leftover), shown(c.leftover));
                // Nothing is sent after start(), because the HTTP handshake has no second round.
                EXPECT_TRUE(outcome.sent.isEmpty());
            }
        }
    }
}

TEST(ProxyHttp, ResponseHeaderIsCapped)
{
    const qsizetype cap = HttpTunnelHandshake::kMaxResponseHeader;
    const QByteArray statusLine = "HTTP/1.1 200 OK\r\n";
    // Status line, one filler header line, empty line: exactly `size` bytes.
    const auto headerOfSize = [&](qsizetype size) {
        // The status line is 17 bytes, "X: " is 3, and the two line ends are 2 each, so a size of
        // 100 leaves 76 filler bytes.
        const qsizetype filler = size - statusLine.size() - 3 - 2 - 2;
        return statusLine + "X: " + QByteArray(filler, 'v') + "\r\n\r\n";
    };
    ASSERT_EQ(headerOfSize(cap).size(), cap);

    struct Case { const char* name; QByteArray answer; Status status; };
    // A header of exactly kMaxResponseHeader bytes, its empty line included, is accepted. One byte
    // more fails. A header or a status line that reaches the cap without ending also fails,
    // instead of waiting for more bytes.
    const Case cases[] = {
        {"header at the cap", headerOfSize(cap) + "DATA", Status::Established},
        {"header one byte past the cap", headerOfSize(cap + 1), Status::Failed},
        {"endless header", statusLine + QByteArray(cap, 'h'), Status::Failed},
        {"endless status line", "HTTP/1.1 200 " + QByteArray(cap, 'r'), Status::Failed},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : {qsizetype(1), qsizetype(0)}) {
            SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
            auto handshake = http({"h.example.com", 18543, false}, 0);
            const Outcome outcome = drive(*handshake, c.answer, piece);
            EXPECT_STREQ(statusName(outcome.status), statusName(c.status));
        }
    }
}

TEST(ProxyHttp, PostFrameHeaderCarriesTheFrameLength)
{
    struct Case { const char* name; QString user, password; int length; QByteArray expected; };
    // postFrameHeader takes the request that start() wrote and adds Content-Length with the given
    // length as the last header line. The POST request's trailing space is gone. 65535 shows that
    // a five-digit length is written in full.
    const Case cases[] = {
        {"no credentials", {}, {}, 37,
         "POST http://spot.c.example.com HTTP/1.1\r\n" + kPostLines + "Content-Length: 37\r\n\r\n"},
        {"credentials", "user", "secret", 65535,
         "POST http://spot.c.example.com HTTP/1.1\r\n" + kPostLines
             + "Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\nContent-Length: 65535\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Port 80 with counter 1 gives a POST request that names the host alone.
        auto handshake = http({"spot.c.example.com", 80, false}, 1, c.user, c.password);
        ASSERT_TRUE(handshake);
        EXPECT_EQ(shown(postFrameHeader(handshake->start(), c.length)), shown(c.expected));
    }
}

} // namespace
} // namespace qdx
