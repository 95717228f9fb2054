/*
 * Checks the SOCKS4 handshake: the nine-byte CONNECT request that start() writes, how the
 * eight-byte reply decides the outcome however it is split, and that a handshake stays at its
 * outcome once that outcome is decided.
 */
#include "link_proxy_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using namespace proxytest;
using Status = ProxyHandshake::Status;

// Builds a SOCKS4 handshake with mode counter 0, and reports the error text if the target is
// refused.
std::unique_ptr<ProxyHandshake> socks4(const QString& host, quint16 port, bool addressKnown = true)
{
    QString error;
    auto handshake = makeProxyHandshake(proxy(ProxyKind::Socks4), {host, port, addressKnown}, 0, &error);
    EXPECT_TRUE(handshake) << error.toStdString();
    return handshake;
}

TEST(ProxySocks4, RequestCarriesPortAndAddressAndAnEmptyUserId)
{
    struct Case { const char* host; quint16 port; bool addressKnown; QByteArray expected; };
    // The request is version 4, command 1, the port in two bytes high byte first, four address
    // bytes, then an empty user id closed by a NUL. 18543 is 0x486F, so its bytes are 0x48 and
    // 0x6F, and 80 gives 0x00 0x50.
    const Case cases[] = {
        {"127.0.0.1", 18543, true, bytes({0x04, 0x01, 0x48, 0x6F, 127, 0, 0, 1, 0x00})},
        {"10.1.2.3", 80, true, bytes({0x04, 0x01, 0x00, 0x50, 10, 1, 2, 3, 0x00})},
        {"255.255.255.255", 65535, true, bytes({0x04, 0x01, 0xFF, 0xFF, 255, 255, 255, 255, 0x00})},
        // A resolved rotation host arrives as a name that is already an address.
        {"192.168.0.10", 1, false, bytes({0x04, 0x01, 0x00, 0x01, 192, 168, 0, 10, 0x00})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        auto handshake = socks4(QString::fromLatin1(c.host), c.port, c.addressKnown);
        ASSERT_TRUE(handshake);
        EXPECT_EQ(shown(handshake->start()), shown(c.expected));
    }
}

TEST(ProxySocks4, OnlyAGrantEstablishesTheTunnel)
{
    // These are the reply's last six bytes, a port and an address, and the outcome never depends
    // on them.
    const QByteArray tail = bytes({0x1F, 0x90, 127, 0, 0, 1});
    struct Case { const char* name; QByteArray answer; Status status; QByteArray leftover; };
    // Only code 0x5A grants, and the first byte may be 0 or 4. A grant waits for all eight bytes,
    // so seven bytes stay InProgress, and any bytes past the eighth are leftover tunnel data.
    const Case cases[] = {
        {"granted", bytes({0x00, 0x5A}) + tail, Status::Established, {}},
        {"granted, version byte 4", bytes({0x04, 0x5A}) + tail, Status::Established, {}},
        {"granted, data follows", bytes({0x00, 0x5A}) + tail + QByteArray("DATA\x00\x5B", 6), Status::Established,
         QByteArray("DATA\x00\x5B", 6)},
        {"rejected", bytes({0x00, 0x5B}) + tail, Status::Failed, {}},
        {"no identd", bytes({0x00, 0x5C}) + tail, Status::Failed, {}},
        {"identd mismatch", bytes({0x00, 0x5D}) + tail, Status::Failed, {}},
        // Eight bytes without the grant are a refusal, not a tunnel.
        {"eight bytes, no grant", bytes({0x00, 0x00}) + tail, Status::Failed, {}},
        {"HTTP text from the wrong kind of proxy", "HTTP/1.1 400 Bad Request\r\n\r\n", Status::Failed, {}},
        {"seven bytes", bytes({0x00, 0x5A}) + tail.first(5), Status::InProgress, {}},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : kPieces) {
            SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
            auto handshake = socks4("127.0.0.1", 18543);
            ASSERT_TRUE(handshake);
            handshake->start();
            const Outcome outcome = drive(*handshake, c.answer, piece);
            EXPECT_STREQ(statusName(outcome.status), statusName(c.status));
            EXPECT_EQ(shown(outcome.leftover), shown(c.leftover));
            EXPECT_TRUE(outcome.sent.isEmpty());
        }
    }
}

TEST(ProxySocks4, AfterTheOutcomeNothingChanges)
{
    auto granted = socks4("127.0.0.1", 18543);
    granted->feed(bytes({0x00, 0x5A, 0, 0, 0, 0, 0, 0}));
    // Bytes fed after the grant come back whole as leftover.
    const auto later = granted->feed("\x08\x1D");
    EXPECT_EQ(later.status, Status::Established);
    EXPECT_EQ(later.leftover, QByteArray("\x08\x1D"));

    auto refused = socks4("127.0.0.1", 18543);
    // A refusal code fails at the second byte, without the other six. Later bytes, even a grant,
    // change nothing and give no leftover.
    EXPECT_EQ(refused->feed(bytes({0x00, 0x5B})).status, Status::Failed);
    const auto after = refused->feed(bytes({0, 0, 0, 0, 0, 0, 0x00, 0x5A}));
    EXPECT_EQ(after.status, Status::Failed);
    EXPECT_TRUE(after.leftover.isEmpty());
}

} // namespace
} // namespace qdx
