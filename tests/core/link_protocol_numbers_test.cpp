// The protocol numbers both ends share: where each reply type goes, which
// types travel uncompressed, and the command bytes of the login requests.
#include "core/link/protocol_numbers.h"
#include "core/link/reply_payload.h"
#include "core/link/reply_route.h"
#include "core/link/request_builder.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

using R = ReplyType;

// Types in the main table must route to the main window. Types in the workspace table must route
// to a workspace window, with the window message and tag given in their row.
TEST(ProtocolNumbers, EveryReplyTypeHasItsDestination)
{
    const ReplyType main[] = {
        R::LoginAnswer, R::StockTableLegacy, R::EnergyDay, R::Heartbeat, R::EnergyReal,
        R::BuySellStates, R::GainMoney, R::GainPercent, R::MarketTrend, R::SelectedStocks,
        R::PickListsFromBs, R::FuturesSynthesis, R::FuturesContract, R::FuturesHistory,
        R::UserPickList, R::ConditionSearchResults, R::ConditionSearchSetup, R::AlarmTexts,
        R::ClassLists, R::RollingMessage, R::SubTypedList, R::StockTableShort, R::StockTableLong,
        R::ProviderList, R::PopupStockMessage, R::PopupLine, R::ConditionSearchItems,
        R::ServerConfig, R::StockStates, R::Redirect};
    for (const ReplyType type : main) {
        SCOPED_TRACE(int(type));
        EXPECT_EQ(routeForReply(toByte(type)).destination, ReplyDestination::Main);
    }
    const struct {
        ReplyType type;
        WindowMessage message;
        // -1 stands for a route with no tag. Every row with a tag uses WindowMessage::Data, and
        // the tags run from 0 to 14, with 11 and 13 not listed.
        int tag;
    } workspace[] = {
        {R::StockMessages, WindowMessage::Data, 3}, {R::DayBars, WindowMessage::Data, 0},
        {R::DayProfit, WindowMessage::DataProfit, -1}, {R::DayEnergy, WindowMessage::DataDayEnergy, -1},
        {R::MinuteBars, WindowMessage::Data, 1}, {R::SecondMinuteBars, WindowMessage::Data, 2},
        {R::MinuteSignals, WindowMessage::DataMinuteSignals, -1},
        {R::SecondMinuteSignals, WindowMessage::DataMinuteSignals2, -1},
        {R::Ticks, WindowMessage::Data, 4}, {R::Quotes, WindowMessage::Data, 5},
        {R::DayTail, WindowMessage::Data, 6}, {R::MinuteTail, WindowMessage::Data, 7},
        {R::SecondMinuteTail, WindowMessage::Data, 8}, {R::SmallTickChart, WindowMessage::Data, 9},
        {R::DayUpdates, WindowMessage::Data, 10}, {R::QuoteUpdates, WindowMessage::Data, 12},
        {R::Transactions, WindowMessage::Data, 14}};
    for (const auto& w : workspace) {
        SCOPED_TRACE(int(w.type));
        const ReplyRoute route = routeForReply(toByte(w.type));
        EXPECT_EQ(route.destination, ReplyDestination::Workspace);
        EXPECT_EQ(route.message, w.message);
        // An empty optional tag is mapped to -1 so it can be compared with the table.
        EXPECT_EQ(route.tag ? int(*route.tag) : -1, w.tag);
    }
    // Empty6, Empty12 and the type made from byte 99 must all be dropped by the router.
    for (const ReplyType ignored : {R::Empty6, R::Empty12, replyTypeOfByte(99)})
        EXPECT_EQ(routeForReply(toByte(ignored)).destination, ReplyDestination::Ignored);
}

// Scanning all 256 byte values means that any byte without a named type must count as compressed
// as well, not only the named types.
TEST(ProtocolNumbers, OnlyHeartbeatEmptyAndRedirectTravelUncompressed)
{
    for (int type = 0; type < 256; ++type) {
        const ReplyType t = replyTypeOfByte(uint8_t(type));
        const bool plain = t == R::Heartbeat || t == R::Empty6 || t == R::Empty12 || t == R::Redirect;
        EXPECT_EQ(replyTypeIsCompressed(uint8_t(type)), !plain) << type;
    }
}

// For Taiwan, the login sends nine list requests in this order. BuySellList and SelectStock each
// go out twice in a row. The command byte sits at offset 1 of each request.
TEST(ProtocolNumbers, LoginRequestsGoOutInOrder)
{
    using C = RequestCommand;
    const C expected[] = {C::AllStock, C::BuySellList, C::BuySellList, C::FuturesIndex,
                          C::GainMoneyList, C::GainPercentList, C::RealtimeEnergy,
                          C::SelectStock, C::SelectStock};
    const QList<QByteArray> requests = loginListRequests(Region::Taiwan);
    // ASSERT rather than EXPECT, so the loop below never indexes past the nine expected commands
    // when the count is wrong.
    ASSERT_EQ(requests.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < requests.size(); ++i)
        EXPECT_EQ(uint8_t(requests[i][1]), toByte(expected[i])) << i;
}

} // namespace
} // namespace qdx
