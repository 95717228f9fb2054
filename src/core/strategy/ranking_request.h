#pragma once
// The history ranking request to the strategy ranking service and the rules
// its date range follows. A message up is the bytes 5 and 1, the 16-bit
// little-endian length of the text and the text, every byte scrambled with
// the service's own add-then-XOR key. The request text is
//
//   U<account>,X<kind>,G<rawCode>,S<swing>,s<first>,e<last>,T<sampling>,
//   B<yyyymmdd>,E<yyyymmdd>,P<profit amount>,L<loss amount>,R<0|1>
//
// and the keep-alive text is "Live". Every field is checked before it joins
// the text: a ',' or ';' from a stored block or an account name would change
// the request's meaning.
#include "core/codec/scramble_keys.h"
#include "core/market/stock_name.h"
#include "core/strategy/decision_setup.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <optional>

namespace qdx {

inline constexpr int kRankingServicePort = 32111;
inline constexpr int kMaxStrategyNo = 50;
// Calendar days between start and end (end − start) a request may span.
inline constexpr int kMaxHistoryRangeDays = 91;
// From this many days on the user is asked to confirm the longer wait.
inline constexpr int kLongHistoryRangeDays = 31;
// The longest text a message may carry: it must fit the 512-byte send queue.
inline constexpr qsizetype kMaxRankingMessageText = 400;

// The stop amount as the request carries it: the block's text when it is at
// most 10 digits and points with at least one digit, else "0".
QByteArray checkedAmountText(QByteArrayView text);

struct HistoryRequest {
    QByteArray account;
    int kind = 0;
    QByteArray rawCode;
    int swing = 0;             // 0 off, 1..9 the swing bar position
    int firstStrategy = 10;
    int lastStrategy = kMaxStrategyNo;
    int samplingSeconds = 0;
    QDate start, end;
    QByteArray profitAmount = "0";
    QByteArray lossAmount = "0";
    bool reverse = false;
};

// The request for the block and instrument: the swing from the block (its
// bar position when on), the strategies minimum..50 or only the block's N
// with onePolicy, the stop amounts only of enabled rules, and reversal only
// with stop loss on.
HistoryRequest historyRequestFor(const DECITION_SETUP& block, const STOCK_NAME& stock, QByteArrayView account,
                                 QDate start, QDate end, int minimum, bool onePolicy);

// The request text; nothing when a field cannot be sent as it is (an account
// name or code holding a separator or a control byte, numbers out of range,
// invalid dates).
std::optional<QByteArray> historyRequestText(const HistoryRequest& request);

// 5, 1, length, text, unscrambled; nothing when the text is too long.
std::optional<QByteArray> rankingMessage(QByteArrayView text);
// The message scrambled for the wire with the service's upward key.
std::optional<QByteArray> scrambledRankingMessage(QByteArrayView text, AddXorKey key = kDemoRankingUpKey);

enum class HistoryRangeCheck {
    Accepted,
    StartAfterEnd,   // "注意！『起始日』必須小於或是等於『結束日』..."
    TooLong,         // 92 days or more
    AskLonger,       // 31 to 91 days: the user confirms the wait
};

// Moves a start or end after today back to today, then judges the range.
HistoryRangeCheck checkHistoryRange(QDate& start, QDate& end, QDate today);

// The service's address in the key table: "host" or "host:port"; the port
// defaults to kRankingServicePort. Nothing for an empty or malformed value.
struct RankingServiceAddress {
    QString host;
    quint16 port = kRankingServicePort;
};
std::optional<RankingServiceAddress> rankingServiceAddress(const QString& value);

} // namespace qdx
