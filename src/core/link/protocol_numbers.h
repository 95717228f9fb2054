#pragma once
// The numbers both ends of the data-server link agree on: the command byte of
// each request and the type of each reply. The terminal and the demo server
// both take them from here, so the two cannot drift apart.
#include <cstdint>

namespace qdx {

// The command byte of a request frame (byte 1).
enum class RequestCommand : uint8_t {
    UserSettings = 1,       // binary
    VisibleRows = 2,        // binary
    Login = 24,
    WatchListGroup = 25,
    DayChart = 26,
    AllStock = 27,
    KeepAlive = 29,
    MinuteChart = 30,
    RealtimeEnergy = 31,
    BuySellList = 32,       // also the synthesis list
    FuturesIndex = 33,
    GainMoneyList = 34,
    GainPercentList = 35,
    SelectStock = 36,
    StockMessages = 37,
    TickChart = 38,
    QuoteBoard = 39,
    SmallTickChart = 40,
    FlashChart = 41,
    TradingPeriod = 42,
    EarlierDayBars = 129,
    ConditionSearch = 254,
    ClearContent = 255,
};

// The type of a reply frame (byte 1 minus 24). Types no one sends are absent;
// a frame of such a type is consumed and ignored.
enum class ReplyType : uint8_t {
    LoginAnswer = 0,              // status message and watch lists
    StockMessages = 1,
    DayBars = 2,
    StockTableLegacy = 3,
    EnergyDay = 4,
    Heartbeat = 5,                // no payload
    Empty6 = 6,                   // no payload, ignored
    EnergyReal = 7,
    BuySellStates = 8,
    DayProfit = 9,
    GainMoney = 10,
    GainPercent = 11,
    Empty12 = 12,                 // no payload, ignored
    MarketTrend = 13,
    DayEnergy = 14,
    SelectedStocks = 15,          // end of day or real time, told apart by the header
    MinuteBars = 16,
    SecondMinuteBars = 17,
    MinuteSignals = 18,
    SecondMinuteSignals = 19,
    Ticks = 20,
    Quotes = 21,
    PickListsFromBs = 22,
    FuturesSynthesis = 23,
    FuturesContract = 24,
    FuturesHistory = 25,
    UserPickList = 26,
    ConditionSearchResults = 27,
    ConditionSearchSetup = 28,
    AlarmTexts = 29,
    ClassLists = 30,
    RollingMessage = 104,
    DayTail = 105,
    MinuteTail = 106,
    SecondMinuteTail = 107,
    SmallTickChart = 108,
    DayUpdates = 109,
    QuoteUpdates = 110,
    Transactions = 111,
    SubTypedList = 200,
    StockTableShort = 237,
    StockTableLong = 238,
    ProviderList = 239,
    PopupStockMessage = 240,
    PopupLine = 241,
    ConditionSearchItems = 252,
    ServerConfig = 253,
    StockStates = 254,
    Redirect = 255,
};

constexpr uint8_t toByte(RequestCommand command) { return static_cast<uint8_t>(command); }
constexpr uint8_t toByte(ReplyType type) { return static_cast<uint8_t>(type); }
constexpr ReplyType replyTypeOfByte(uint8_t type) { return static_cast<ReplyType>(type); }

} // namespace qdx
