// Arbitrary proxy answers through the handshake state machines. The first
// byte picks the kind (SOCKS4, SOCKS5, HTTP), the HTTP tunnel (CONNECT or
// POST), whether credentials are configured and whether the target is an
// address; the second seeds the piece sizes; the rest is the answer. The
// answer fed in pieces must end exactly as when fed at once, an outcome never
// changes, and a failure neither sends nor passes anything on.
#include "core/link/proxy_handshake.h"

#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

namespace {

using qdx::ProxyHandshake;
using Status = ProxyHandshake::Status;

std::unique_ptr<ProxyHandshake> makeHandshake(uint8_t mode)
{
    const auto kind = static_cast<qdx::ProxyKind>(mode % 3);
    const unsigned counter = (mode / 3) % 2;
    const bool credentials = (mode / 6) % 2 == 1;
    const bool addressKnown = (mode / 12) % 2 == 1 || kind == qdx::ProxyKind::Socks4;
    const qdx::ProxySettings settings{true, kind, QStringLiteral("127.0.0.1"), 1080,
                                      credentials ? QStringLiteral("user") : QString(),
                                      credentials ? QStringLiteral("secret") : QString()};
    const qdx::ProxyTarget target{addressKnown ? QStringLiteral("10.0.0.1") : QStringLiteral("spot.c.example.com"),
                                  uint16_t(counter ? 80 : 18543), addressKnown};
    auto handshake = qdx::makeProxyHandshake(settings, target, counter, nullptr);
    check(handshake != nullptr);
    check(!handshake->start().isEmpty());
    return handshake;
}

struct Outcome {
    Status status = Status::InProgress;
    QByteArray sent;
    QByteArray leftover;
};

void record(Outcome& outcome, const ProxyHandshake::Step& step)
{
    // Once decided, the outcome stays.
    if (outcome.status != Status::InProgress)
        check(step.status == outcome.status);
    if (step.status == Status::Failed)
        check(step.toSend.isEmpty() && step.leftover.isEmpty() && !step.reason.isEmpty());
    if (step.status != Status::Established)
        check(step.leftover.isEmpty());
    if (step.status != Status::InProgress)
        check(step.toSend.isEmpty() || outcome.status == Status::InProgress);
    outcome.status = step.status;
    outcome.sent += step.toSend;
    outcome.leftover += step.leftover;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArrayView answer(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    Outcome whole;
    auto atOnce = makeHandshake(data[0]);
    record(whole, atOnce->feed(answer));

    Outcome pieces;
    auto inPieces = makeHandshake(data[0]);
    uint32_t state = 0x9E3779B9u ^ data[1];
    for (qsizetype at = 0; at < answer.size();) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const qsizetype piece = std::min<qsizetype>(1 + state % 64, answer.size() - at);
        record(pieces, inPieces->feed(answer.sliced(at, piece)));
        at += piece;
    }
    // An empty read changes nothing.
    record(pieces, inPieces->feed(QByteArrayView()));

    check(pieces.status == whole.status);
    check(pieces.leftover == whole.leftover);
    check(whole.leftover.size() <= answer.size());
    if (whole.status != Status::Failed)
        check(pieces.sent == whole.sent);
    return 0;
}
