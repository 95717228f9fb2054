/*
 * Builds the history ranking request and the messages that carry it upward. historyRequestFor
 * fills the request fields from a decision block, an instrument and an account. historyRequestText
 * checks every field and joins them into the comma-separated text. rankingMessage puts the 5, 1
 * header and the length in front of the text, and scrambledRankingMessage scrambles the result
 * with the upward key. checkHistoryRange pulls future dates back to today and classifies the span,
 * and rankingServiceAddress parses the service's host and port.
 */
#include "core/strategy/ranking_request.h"

#include "core/codec/byte_scrambler.h"
#include "core/link/server_host.h"

#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

constexpr qsizetype kMaxAmountChars = 10;
constexpr qsizetype kMaxAccountBytes = 64;
constexpr qsizetype kMaxCodeBytes = 16;

// Account names and codes are sent as they are; a separator, a blank or a
// control byte would end the field early or start another.
bool plainField(QByteArrayView text, qsizetype maxBytes)
{
    if (text.isEmpty() || text.size() > maxBytes)
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Rejects controls and space (below 0x21), DEL, ',' and ';'. Bytes of 0x80 and above pass.
        return u < 0x21 || u == 0x7F || c == ',' || c == ';';
    });
}

int swingPosition(const DECITION_SETUP& block)
{
    if (!block.swingOn || !std::isfinite(block.swingFactor))
        return 0;
    // Rounds factor × 10 to the nearest whole number and clamps it to 1..9. For example, 0.3 gives
    // 3, 0.04 gives 0 and is clamped to 1, and 1.5 gives 15 and is clamped to 9.
    return std::clamp(static_cast<int>(block.swingFactor * 10 + 0.5), 1, 9);
}

QByteArray dateText(QDate date)
{
    // Always eight ASCII digits, with the month and day zero-padded.
    return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

} // namespace

QByteArray checkedAmountText(QByteArrayView text)
{
    // Only digits and '.' are allowed: "12.5" is kept, while ".", "-3" and an empty text all give
    // "0".
    if (text.isEmpty() || text.size() > kMaxAmountChars)
        return "0";
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.')
            return "0";
    }
    return digit ? text.toByteArray() : QByteArray("0");
}

HistoryRequest historyRequestFor(const DECITION_SETUP& block, const STOCK_NAME& stock, QByteArrayView account,
                                 QDate start, QDate end, int minimum, bool onePolicy)
{
    HistoryRequest request;
    request.account = account.toByteArray();
    request.kind = stock.kind;
    request.rawCode = stock.rawCodeBytes().toByteArray();
    request.swing = swingPosition(block);
    // Clamps the block's N into minimum..50; a strategyNo of 60 with minimum 10 becomes 50, and
    // onePolicy then asks for 50..50.
    const int n = std::clamp<int>(block.strategyNo, minimum, kMaxStrategyNo);
    request.firstStrategy = onePolicy ? n : minimum;
    request.lastStrategy = onePolicy ? n : kMaxStrategyNo;
    request.samplingSeconds = block.samplingSeconds;
    request.start = start;
    request.end = end;
    // A disabled stop rule always sends "0", whatever amount the block stores.
    request.profitAmount = block.stopProfit.enabled ? checkedAmountText(block.stopProfit.amountBytes()) : "0";
    request.lossAmount = block.stopLoss.enabled ? checkedAmountText(block.stopLoss.amountBytes()) : "0";
    request.reverse = block.stopLoss.enabled && block.stopLoss.reverse;
    return request;
}

std::optional<QByteArray> historyRequestText(const HistoryRequest& r)
{
    if (!plainField(r.account, kMaxAccountBytes) || !plainField(r.rawCode, kMaxCodeBytes))
        return std::nullopt;
    // The range checks follow the field widths: kind fits 16 bits, swing is 0..9, strategies lie
    // within 1..50 in order, and sampling is at most an hour.
    if (r.kind < 0 || r.kind > 0xFFFF || r.swing < 0 || r.swing > 9 || r.firstStrategy < 1
        || r.lastStrategy > kMaxStrategyNo || r.firstStrategy > r.lastStrategy || r.samplingSeconds < 0
        || r.samplingSeconds > 3600 || !r.start.isValid() || !r.end.isValid())
        return std::nullopt;
    // An amount must already be in the form checkedAmountText returns, which catches amounts set
    // directly on a request.
    if (checkedAmountText(r.profitAmount) != r.profitAmount || checkedAmountText(r.lossAmount) != r.lossAmount)
        return std::nullopt;
    const auto number = [](int v) { return QByteArray::number(v); };
    return "U" + r.account + ",X" + number(r.kind) + ",G" + r.rawCode + ",S" + number(r.swing) + ",s"
           + number(r.firstStrategy) + ",e" + number(r.lastStrategy) + ",T" + number(r.samplingSeconds) + ",B"
           + dateText(r.start) + ",E" + dateText(r.end) + ",P" + r.profitAmount + ",L" + r.lossAmount + ",R"
           + number(r.reverse ? 1 : 0);
}

std::optional<QByteArray> rankingMessage(QByteArrayView text)
{
    // The 400-byte cap keeps the length within two bytes and keeps the scrambled message under the
    // link's 512-byte queue.
    if (text.size() > kMaxRankingMessageText)
        return std::nullopt;
    QByteArray message;
    message.reserve(text.size() + 4);
    message.append('\x05').append('\x01');
    // Length low byte first: a 300-byte text gives 0x2C then 0x01.
    message.append(static_cast<char>(text.size() & 0xFF)).append(static_cast<char>((text.size() >> 8) & 0xFF));
    message.append(text);
    return message;
}

std::optional<QByteArray> scrambledRankingMessage(QByteArrayView text, AddXorKey key)
{
    std::optional<QByteArray> message = rankingMessage(text);
    // The whole message, header included, is scrambled.
    if (message)
        scrambleAddXor(std::as_writable_bytes(std::span(message->data(), size_t(message->size()))), key);
    return message;
}

HistoryRangeCheck checkHistoryRange(QDate& start, QDate& end, QDate today)
{
    // Future dates are pulled back to today before comparing, so a start and an end both in the
    // future become an empty, accepted range.
    if (start > today)
        start = today;
    if (end > today)
        end = today;
    if (start > end)
        return HistoryRangeCheck::StartAfterEnd;
    // end − start in days: the same day gives 0 and is accepted, 31 asks the user, and 92 is too
    // long.
    const qint64 days = start.daysTo(end);
    if (days > kMaxHistoryRangeDays)
        return HistoryRangeCheck::TooLong;
    if (days >= kLongHistoryRangeDays)
        return HistoryRangeCheck::AskLonger;
    return HistoryRangeCheck::Accepted;
}

std::optional<RankingServiceAddress> rankingServiceAddress(const QString& value)
{
    // hostAndPort fills in kRankingServicePort when the value has no port.
    const std::optional<HostAndPort> address = hostAndPort(value, kRankingServicePort);
    if (!address)
        return std::nullopt;
    return RankingServiceAddress{address->host, address->port};
}

} // namespace qdx
