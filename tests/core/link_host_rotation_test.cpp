// Which server each connection attempt goes to.
#include "core/link/host_rotation.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {
const QStringList kDomains{QStringLiteral("d1.example"), QStringLiteral("d2.example")};
}

// Each case is traced through the formula below. n=9 gives k=4 (spot4); it is odd, so d1; 9 mod 4
// = 1, so port 18543. n=10 gives k=0, which drops the number (futures); it is even, so d2; 10 mod
// 4 = 2, so 18543. n=0 also gives k=0, but with port 80. For this row, odd attempts take the spot
// name and even ones the futures name.
TEST(HostRotation, FollowsTheFamilyNumberDomainAndPortOfEachAttempt)
{
    // The LM rows number their hosts 1 or 2 rather than by k. The Taiwan rows expect the opposite
    // port choice: n=1 gets 80, and n=4 gets 18543.
    struct Case {
        unsigned n;
        Region region;
        VariantRow row;
        const char* expected;
    };
    // k = (n mod 10) / 2 numbers the host; odd attempts use the first domain,
    // n mod 4 in {1, 2} the data port.
    const Case cases[] = {
        {1, Region::China, VariantRow::RBFuturesSpot, "spot.c.d1.example:18543"},
        {2, Region::China, VariantRow::RBFuturesSpot, "futures1.c.d2.example:18543"},
        {3, Region::China, VariantRow::RBFuturesSpot, "spot1.c.d1.example:80"},
        {4, Region::China, VariantRow::RBFuturesSpot, "futures2.c.d2.example:80"},
        {9, Region::China, VariantRow::RBFuturesSpot, "spot4.c.d1.example:18543"},
        {10, Region::China, VariantRow::RBFuturesSpot, "futures.c.d2.example:18543"},
        {11, Region::China, VariantRow::RBFuturesSpot, "spot.c.d1.example:80"},
        {0, Region::China, VariantRow::RBFuturesSpot, "futures.c.d2.example:80"},
        {1, Region::China, VariantRow::RB, "open.c.d1.example:18543"},
        {4, Region::China, VariantRow::Default, "server2.c.d2.example:80"},
        {7, Region::China, VariantRow::PN, "open3.c.d1.example:80"},
        {1, Region::China, VariantRow::LM, "oem-gh1.c.d1.example:18543"},
        {4, Region::China, VariantRow::LM, "oem-gh2.c.d2.example:80"},
        {7, Region::China, VariantRow::LM, "oem-gh1.c.d1.example:80"},
        {1, Region::Taiwan, VariantRow::RBFuturesSpot, "open.t.d1.example:80"},
        {2, Region::Taiwan, VariantRow::RBFuturesSpot, "server1.t.d2.example:18543"},
        {3, Region::Taiwan, VariantRow::RB, "open1.t.d1.example:80"},
        {4, Region::Taiwan, VariantRow::Default, "server2.t.d2.example:18543"},
        {10, Region::Taiwan, VariantRow::RB, "server.t.d2.example:18543"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " row=" << int(c.row)
                                        << " taiwan=" << (c.region == Region::Taiwan));
        // brandVariantFor turns each row into the variant the rotation reads. The two domains are
        // passed in the order of kDomains, which the odd/even choice depends on.
        const HostAndPort target = rotationHost(c.n, c.region, brandVariantFor(c.row), kDomains);
        EXPECT_EQ(target.text().toStdString(), c.expected);
    }
}

// A fixed host with no port of its own is expected on 80 for odd attempts and on 18543 for even
// ones. A port stored with the server wins for every attempt, n=0 included.
TEST(HostRotation, FixedServerAlternatesPortsUnlessItCarriesOne)
{
    const FixedServer plain{QStringLiteral("127.0.0.1"), std::nullopt};
    EXPECT_EQ(fixedServerTarget(plain, 1), (HostAndPort{QStringLiteral("127.0.0.1"), 80}));
    EXPECT_EQ(fixedServerTarget(plain, 2), (HostAndPort{QStringLiteral("127.0.0.1"), 18543}));
    EXPECT_EQ(fixedServerTarget(plain, 3).port, 80);

    const FixedServer withPort{QStringLiteral("127.0.0.1"), quint16{18600}};
    for (unsigned n : {0u, 1u, 2u, 3u})
        EXPECT_EQ(fixedServerTarget(withPort, n).port, 18600);
}

// The stored count is reduced modulo four: 7 gives 3, and 8 gives 0. -1 is read as the 16-bit
// 65535, which gives 3, since 65535 = 4 × 16383 + 3.
TEST(HostRotation, InitialCounterIsTheStoredCountModuloFour)
{
    EXPECT_EQ(initialAttemptCounter(1), 1u);   // nothing stored
    EXPECT_EQ(initialAttemptCounter(7), 3u);
    EXPECT_EQ(initialAttemptCounter(8), 0u);
    EXPECT_EQ(initialAttemptCounter(-1), 3u);  // as the 16-bit counter wraps
}
