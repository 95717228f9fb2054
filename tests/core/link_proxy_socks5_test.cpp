/*
 * Checks the client side of a SOCKS5 handshake byte for byte. Each test builds a handshake for a
 * named or numeric target, with or without credentials, and calls start() for the greeting. It
 * then feeds scripted proxy answers through drive() and compares three things: what the handshake
 * asked to send, the final status, and any bytes handed back as tunnelled data. Answers are also
 * cut into each kPieces size, so the outcome must not depend on how the stream arrives. A last
 * test checks that a settled handshake stays settled.
 */
#include "link_proxy_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using namespace proxytest;
using Status = ProxyHandshake::Status;

// Version 5 with two methods offered: 0x00 for no authentication and 0x02 for user name and
// password.
const QByteArray kGreeting = bytes({0x05, 0x02, 0x00, 0x02});
const QByteArray kName = "spot.c.example.com";
// CONNECT with a domain-name address: version, command 1, a reserved zero, address type 3, the
// name's length (18 characters), the name, then the port big-endian; 0x486F is 18543, the port in
// kByName.
const QByteArray kConnectName = bytes({0x05, 0x01, 0x00, 0x03, 18}) + kName + bytes({0x48, 0x6F});
// The same CONNECT with address type 1 and four IPv4 bytes, used when the target is marked as an
// address.
const QByteArray kConnectAddress = bytes({0x05, 0x01, 0x00, 0x01, 127, 0, 0, 1, 0x48, 0x6F});
// User-name/password sub-negotiation: version 1, then the user and the password, each preceded by
// a one-byte length.
const QByteArray kAuth = bytes({0x01, 4}) + "user" + bytes({6}) + "secret";

// Method-selection answers: kNoAuth picks method 0; kWantsAuth picks method 2, so the reply must
// be preceded by kAuthOk, a sub-negotiation success.
const QByteArray kNoAuth = bytes({0x05, 0x00});
const QByteArray kWantsAuth = bytes({0x05, 0x02});
const QByteArray kAuthOk = bytes({0x01, 0x00});
// Successful CONNECT replies, one per bound-address type (four IPv4 bytes, a length-prefixed name,
// sixteen IPv6 bytes), all with port 0x1F90; the handshake must consume exactly the
// variable-length address before treating later bytes as leftover.
const QByteArray kReplyIPv4 = bytes({0x05, 0x00, 0x00, 0x01, 10, 0, 0, 1, 0x1F, 0x90});
const QByteArray kReplyName = bytes({0x05, 0x00, 0x00, 0x03, 9}) + "localhost" + bytes({0x1F, 0x90});
const QByteArray kReplyIPv6 = bytes({0x05, 0x00, 0x00, 0x04}) + QByteArray(15, '\0') + bytes({1, 0x1F, 0x90});

// A construction failure is reported with its error text but still returns the empty pointer, so
// callers assert on it before use.
std::unique_ptr<ProxyHandshake> socks5(const ProxyTarget& target, const QString& user = {},
                                       const QString& password = {})
{
    QString error;
    auto handshake = makeProxyHandshake(proxy(ProxyKind::Socks5, user, password), target, 0, &error);
    EXPECT_TRUE(handshake) << error.toStdString();
    return handshake;
}

const ProxyTarget kByName{QString::fromLatin1(kName), 18543, false};
const ProxyTarget kByAddress{QStringLiteral("127.0.0.1"), 18543, true};

TEST(ProxySocks5, RequestsAreExact)
{
    // The greeting offers both methods whether or not a user is configured.
    EXPECT_EQ(shown(socks5(kByName)->start()), shown(kGreeting));
    EXPECT_EQ(shown(socks5(kByName, "user", "secret")->start()), shown(kGreeting));

    struct Case { const char* name; ProxyTarget target; QString user, password; QByteArray expected; };
    // 255 is the most a one-byte length field holds, so these cases put the name, the user and the
    // password at that limit.
    const QByteArray longest(255, 'x');
    // The UTF-8 case shows lengths count encoded bytes: one accented character takes two bytes, so
    // its length byte is 2, and the empty password goes out as a zero length.
    const Case cases[] = {
        {"name, no authentication", kByName, {}, {}, kConnectName},
        {"address, no authentication", kByAddress, {}, {}, kConnectAddress},
        {"longest name", {QString::fromLatin1(longest), 443, false}, {}, {},
         bytes({0x05, 0x01, 0x00, 0x03, 0xFF}) + longest + bytes({0x01, 0xBB})},
        {"name, user and password", kByName, "user", "secret", kAuth + kConnectName},
        {"longest user and password", kByAddress, QString::fromLatin1(longest), QString::fromLatin1(longest),
         bytes({0x01, 0xFF}) + longest + bytes({0xFF}) + longest + kConnectAddress},
        {"user in UTF-8, empty password", kByAddress, QStringLiteral("\u00e9"), {},
         bytes({0x01, 0x02, 0xC3, 0xA9, 0x00}) + kConnectAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handshake = socks5(c.target, c.user, c.password);
        ASSERT_TRUE(handshake);
        handshake->start();
        // The scripted answer must match the configured credentials; otherwise the handshake would
        // fail before sending the CONNECT that expected ends with.
        const bool wantsAuth = !c.user.isEmpty();
        const QByteArray answer = (wantsAuth ? kWantsAuth + kAuthOk : kNoAuth) + kReplyIPv4;
        // Piece size 0 feeds the whole answer at once. outcome.sent gathers every request after
        // the greeting, so expected holds the sub-negotiation, if any, followed by the CONNECT.
        const Outcome outcome = drive(*handshake, answer, 0);
        EXPECT_EQ(outcome.status, Status::Established);
        EXPECT_EQ(shown(outcome.sent), shown(c.expected));
    }
}

TEST(ProxySocks5, AnswersInAnyPiecesLeadToTheRightOutcome)
{
    struct Case {
        const char* name;
        ProxyTarget target;
        QString user;
        QByteArray answer;
        QByteArray sent;     // for failures: at most this, in this order
        Status status;
        QByteArray leftover;
    };
    const Case cases[] = {
        {"no authentication, bound IPv4", kByName, {}, kNoAuth + kReplyIPv4 + "DATA", kConnectName,
         Status::Established, "DATA"},
        {"address target", kByAddress, {}, kNoAuth + kReplyIPv4, kConnectAddress, Status::Established, {}},
        {"user/password, bound name, frame follows", kByName, "user", kWantsAuth + kAuthOk + kReplyName + "\x08X",
         kAuth + kConnectName, Status::Established, "\x08X"},
        {"auth answer with version 5", kByName, "user", kWantsAuth + bytes({0x05, 0x00}) + kReplyIPv4,
         kAuth + kConnectName, Status::Established, {}},
        {"bound IPv6", kByName, {}, kNoAuth + kReplyIPv6 + "Z", kConnectName, Status::Established, "Z"},
        {"reply cut short", kByName, {}, kNoAuth + kReplyName.chopped(1), kConnectName, Status::InProgress, {}},
        {"credentials refused", kByName, "user", kWantsAuth + bytes({0x01, 0x01}) + kReplyIPv4, kAuth,
         Status::Failed, {}},
        // No user configured: the empty request goes out and the proxy decides.
        {"credentials wanted, none configured", kByName, {}, kWantsAuth + bytes({0x01, 0x01}),
         bytes({0x01, 0x00, 0x00}), Status::Failed, {}},
        {"no acceptable method", kByName, "user", bytes({0x05, 0xFF}), {}, Status::Failed, {}},
        {"method not offered", kByName, {}, bytes({0x05, 0x01}), {}, Status::Failed, {}},
        {"SOCKS4 answer", kByName, {}, bytes({0x00, 0x5A, 0, 0, 0, 0, 0, 0}), {}, Status::Failed, {}},
        {"HTTP answer", kByName, {}, "HTTP/1.1 400 Bad Request\r\n\r\n", {}, Status::Failed, {}},
        {"connection refused", kByName, {}, kNoAuth + bytes({0x05, 0x05, 0x00, 0x01, 0, 0, 0, 0, 0, 0}),
         kConnectName, Status::Failed, {}},
        {"host unreachable", kByName, {}, kNoAuth + bytes({0x05, 0x04}), kConnectName, Status::Failed, {}},
        {"unknown address type", kByName, {}, kNoAuth + bytes({0x05, 0x00, 0x00, 0x07, 0, 0, 0, 0, 0, 0}),
         kConnectName, Status::Failed, {}},
        {"reply version 4", kByName, {}, kNoAuth + bytes({0x04, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0}),
         kConnectName, Status::Failed, {}},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : kPieces) {
            SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
            // Any case with a user gets the password "secret", matching the six bytes inside
            // kAuth.
            auto handshake = socks5(c.target, c.user, c.user.isEmpty() ? QString() : QStringLiteral("secret"));
            ASSERT_TRUE(handshake);
            handshake->start();
            // Each answer is replayed on a fresh handshake for every piece size, including one
            // byte at a time.
            const Outcome outcome = drive(*handshake, c.answer, piece);
            EXPECT_STREQ(statusName(outcome.status), statusName(c.status));
            // A failure may come before the last request: "credentials refused" sends kAuth but
            // never kConnectName. So only a prefix of c.sent is required here, while success must
            // send all of it.
            if (c.status == Status::Failed)
                EXPECT_TRUE(c.sent.startsWith(outcome.sent)) << shown(outcome.sent);
            else
                EXPECT_EQ(shown(outcome.sent), shown(c.sent));
            // Bytes after the CONNECT reply are tunnelled data and must come back unchanged, such
            // as "DATA" or "\x08X"; failures hand back none.
            EXPECT_EQ(shown(outcome.leftover), shown(c.leftover));
        }
    }
}

TEST(ProxySocks5, AfterTheOutcomeNothingChanges)
{
    // start() is skipped here; the answer is fed to the handshake directly.
    auto up = socks5(kByAddress);
    EXPECT_EQ(up->feed(kNoAuth + kReplyIPv4).status, Status::Established);
    // Once established, further input is passed through whole as leftover, even bytes shaped like
    // a method answer, and nothing more is sent.
    const auto later = up->feed(kNoAuth);
    EXPECT_EQ(later.status, Status::Established);
    EXPECT_EQ(later.leftover, kNoAuth);
    EXPECT_TRUE(later.toSend.isEmpty());

    auto refused = socks5(kByAddress);
    // Method 0xFF means none was acceptable. After that failure, a later valid answer changes
    // nothing and its bytes are dropped.
    EXPECT_EQ(refused->feed(bytes({0x05, 0xFF})).status, Status::Failed);
    const auto after = refused->feed(kNoAuth + kReplyIPv4);
    EXPECT_EQ(after.status, Status::Failed);
    EXPECT_TRUE(after.toSend.isEmpty());
    EXPECT_TRUE(after.leftover.isEmpty());
}

} // namespace
} // namespace qdx
