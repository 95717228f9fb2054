/*
 * Turns ranking request text into a RankingQuery, the query into a simulation block, and the query
 * into one reply text per trading day. For each weekday from the start date through the earlier of
 * the end date and today, dayText loads that day's transactions into a TransactionStore. It then
 * runs the HfSimulator once per strategy number and appends one result record for each.
 * rankingBlockOf builds the block the simulator starts from, so parsing, block and replies all
 * rest on the same query fields.
 */
#include "ranking_results.h"

#include "core/flash/hf_simulation.h"
#include "core/flash/transaction_store.h"
#include "core/strategy/ranking_request.h"
#include "request_fields.h"
#include "transaction_feed.h"

namespace qdx {

namespace {

std::optional<QDate> dateOf(QByteArrayView text)
{
    // Only exactly eight characters are tried, so a seven-character text yields nothing; an
    // impossible date such as month 13 fails QDate's check.
    if (text.size() != 8)
        return std::nullopt;
    const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? std::optional(date) : std::nullopt;
}

const Instrument* instrumentOf(const InstrumentUniverse& universe, int kind, QByteArrayView rawCode)
{
    // A linear search; the first instrument matching both kind and raw code wins.
    for (const Instrument& candidate : universe.instruments()) {
        if (candidate.kind == kind && candidate.rawCode == rawCode)
            return &candidate;
    }
    return nullptr;
}

// One day's text, or nothing when the market did not trade that day.
std::optional<QByteArray> dayText(MarketSimulator& market, const Instrument& instrument, const RankingQuery& query,
                                  QDate date, SimSeconds now)
{
    const qint64 dayNumber = dayNumberOf(date.year(), date.month(), date.day());
    // Asks for the market as of the day's last second, or as of now when the day is today, so a
    // day still in progress holds only transactions up to now.
    const SimSeconds until = std::min<SimSeconds>(now, (dayNumber + 1) * kSecondsPerDay - 1);
    const TransactionDay day = transactionDayOf(market, instrument, until);
    // A day with no transactions, or whose first transaction falls on another day, counts as not
    // traded and gives no text.
    if (day.transactions.empty() || dayNumberOfTime(day.transactions.front().time) != dayNumber)
        return std::nullopt;
    // Through the terminal's own store, so prices are read exactly as the
    // flash chart reads them.
    const STOCK_NAME stock = stockRecordOf(instrument);
    TransactionStore store;
    store.setInstrument(stock);
    const int count = static_cast<int>(day.transactions.size());
    // The whole day goes in as one reply holding records 0..count; if the store does not accept
    // it, the day is skipped.
    if (!store.apply(transactionReply(1, instrument, day, 0, count)).stored())
        return std::nullopt;
    HfSimulator simulator(rankingBlockOf(query), HfInstrument::of(stock, QString()), store.sessionEnd());
    QByteArray text = "D" + date.toString(QStringLiteral("yyyyMMdd")).toLatin1() + ';';
    for (int n = query.firstStrategy; n <= query.lastStrategy; ++n) {
        // Each run starts from the simulator's current block with only the strategy number
        // changed, so swing, sampling and stop settings stay those of the query.
        DECITION_SETUP block = simulator.setup();
        block.strategyNo = n;
        simulator.setSetup(block);
        simulator.run(store.mutableRows());
        const HfSummary& summary = simulator.summary();
        // One record per strategy: strategy 12 with 8.5 realized, 4 unrealized, 2 decimals and 7
        // messages at swing 3 gives "M12,P12.50,C7,S3;".
        text += "M" + QByteArray::number(n) + ",P"
                + QByteArray::number(summary.realized + summary.unrealized, 'f', day.decimals) + ",C"
                + QByteArray::number(summary.messages) + ",S" + QByteArray::number(query.swing) + ';';
    }
    return text;
}

} // namespace

std::optional<RankingQuery> parseRankingQuery(QByteArrayView text)
{
    RankingQuery query;
    bool kind = false, code = false, first = false, last = false;
    // Commas become semicolons, so fields may be separated by either; each field is one letter
    // followed by its value.
    const QByteArray fields = text.toByteArray().replace(',', ';');
    for (QByteArrayView field : requestFields(fields)) {
        if (field.isEmpty())
            continue;
        // A one-letter field has an empty value, which the numeric fields reject.
        const QByteArrayView value = field.sliced(1);
        std::optional<int> number;
        switch (field.front()) {
        // The account field is accepted and ignored.
        case 'U':
            break;
        case 'X':
            // A bad kind, code, strategy number or date does not fail at once. It leaves its flag
            // unset or its date invalid, and the check after the loop rejects the query. A
            // repeated field overwrites the earlier one.
            number = requestInteger(value, 0, 0xFFFF);
            kind = number.has_value();
            query.kind = number.value_or(0);
            break;
        case 'G':
            code = !value.isEmpty() && value.size() <= 16;
            query.rawCode = value.toByteArray();
            break;
        case 'S':
            // A swing or sampling value out of range fails the whole query immediately.
            if (!(number = requestInteger(value, 0, 9)))
                return std::nullopt;
            query.swing = *number;
            break;
        case 's':
            number = requestInteger(value, 1, kMaxStrategyNo);
            first = number.has_value();
            query.firstStrategy = number.value_or(0);
            break;
        case 'e':
            number = requestInteger(value, 1, kMaxStrategyNo);
            last = number.has_value();
            query.lastStrategy = number.value_or(0);
            break;
        case 'T':
            if (!(number = requestInteger(value, 0, 3600)))
                return std::nullopt;
            query.samplingSeconds = *number;
            break;
        case 'B':
            query.start = dateOf(value).value_or(QDate());
            break;
        case 'E':
            query.end = dateOf(value).value_or(QDate());
            break;
        case 'P':
            query.profitAmount = checkedAmountText(value);
            break;
        case 'L':
            query.lossAmount = checkedAmountText(value);
            break;
        case 'R':
            // Only the exact text "1" turns reverse on.
            query.reverse = value == "1";
            break;
        default:
            // Any other leading letter rejects the whole query.
            return std::nullopt;
        }
    }
    // Kind, code and both strategy bounds are required. The strategies must run upward, and both
    // dates must be valid, ordered and no more than kMaxHistoryRangeDays apart.
    if (!kind || !code || !first || !last || query.firstStrategy > query.lastStrategy || !query.start.isValid()
        || !query.end.isValid() || query.start > query.end || query.start.daysTo(query.end) > kMaxHistoryRangeDays)
        return std::nullopt;
    return query;
}

DECITION_SETUP rankingBlockOf(const RankingQuery& query)
{
    DECITION_SETUP block;
    block.swingOn = query.swing > 0;
    // Swing 0 leaves the swing off; swing 3 gives a factor of 0.3.
    if (block.swingOn)
        block.swingFactor = query.swing * 0.1;
    block.samplingSeconds = query.samplingSeconds;
    // A stop is enabled unless its amount text is exactly "0"; reversal applies only when the stop
    // loss itself is on.
    block.stopProfit.enabled = query.profitAmount != "0";
    block.stopProfit.setAmountText(query.profitAmount);
    block.stopLoss.enabled = query.lossAmount != "0";
    block.stopLoss.setAmountText(query.lossAmount);
    block.stopLoss.reverse = block.stopLoss.enabled && query.reverse;
    return block;
}

QList<QByteArray> rankingReplyTexts(MarketSimulator& market, const InstrumentUniverse& universe,
                                    const RankingQuery& query, SimSeconds now)
{
    const Instrument* instrument = instrumentOf(universe, query.kind, query.rawCode);
    if (!instrument)
        return {QByteArrayLiteral("D99999999;")};
    QList<QByteArray> texts;
    const CivilDate today = civilDateOf(dayNumberOfTime(now));
    // Days after today, as given by now, are never computed.
    const QDate last = std::min(query.end, QDate(today.year, today.month, today.day));
    for (QDate date = query.start; date <= last; date = date.addDays(1)) {
        // Saturdays and Sundays (dayOfWeek 6 and 7) are skipped without asking the market.
        if (date.dayOfWeek() > 5)
            continue;
        if (std::optional<QByteArray> text = dayText(market, *instrument, query, date, now))
            texts.append(std::move(*text));
    }
    // A range without any traded day gets the same answer as an unknown instrument; otherwise
    // "D0;" closes the list.
    if (texts.isEmpty())
        return {QByteArrayLiteral("D99999999;")};
    texts.append(QByteArrayLiteral("D0;"));
    return texts;
}

} // namespace qdx
