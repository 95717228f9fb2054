#include "core/codec/scramble_keys.h"
#include "core/config/brand_variant.h"
#include "core/session/market_session.h"
#include "core/text/text_mode.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

TEST(MarketSession, BothSelectedStockListsAreKeptApart)
{
    AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
    MarketSession session(config, kDemoScrambleKeys);
    session.applyReply(15, "END;2330,1;");
    session.applyReply(15, "REAL;2317,2;");
    EXPECT_EQ(session.selectedStocksPayload(false), QByteArray("END;2330,1;"));
    EXPECT_EQ(session.selectedStocksPayload(true), QByteArray("REAL;2317,2;"));
    session.applyReply(15, "END;1101,4;");
    EXPECT_EQ(session.selectedStocksPayload(false), QByteArray("END;1101,4;"));
    EXPECT_EQ(session.selectedStocksPayload(true), QByteArray("REAL;2317,2;"));
}

} // namespace
} // namespace qdx
