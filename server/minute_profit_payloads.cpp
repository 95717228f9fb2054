/*
 * Turns minute bars into the profit study's signal records and splits them into text payloads.
 * addRecords maps each bar's reference-position state to zero, one or two records, priced at the
 * previous bar's navigation or at the bar's close. recordText prints each record from the bar it
 * points to. Every payload repeats the same head with the total record count, then adds the offset
 * of its first record and its share of the records.
 */
#include "minute_profit_payloads.h"

#include "indicator_model.h"

#include <algorithm>
#include <cstring>

namespace qdx {

namespace {

struct ProfitRecord {
    qint32 time = 0;
    QByteArray state;
    // Points into the caller's span, so a record must not outlive the bars passed in.
    const MinuteBar* bar = nullptr;
    double turning = 0;
    double exit = 0;
};

// What the reference position's minute state means for the study: the
// records it adds, in order.
void addRecords(std::vector<ProfitRecord>& out, const MinuteBar& bar, double turning)
{
    const QByteArray code = stateString(bar.state);
    const auto add = [&](const char* state, double entry, double exit) {
        out.push_back({bar.time, state, &bar, entry, exit});
    };
    if (code == "B" || code == "S")
        add(code.constData(), turning, 0);
    // Stops close at the bar's close, which is also the exit shown.
    else if (code == "LS")
        add("BL", 0, bar.close);
    else if (code == "PS")
        add("BP", 0, bar.close);
    else if (code == "LB")
        add("SL", 0, bar.close);
    else if (code == "PB")
        add("SP", 0, bar.close);
    else if (code == "LSS" || code == "PSS") {
        // A reversal first closes the old side at the turning price and then opens the opposite
        // side at the same price.
        add("BRS", 0, turning);
        add("S", turning, 0);
    } else if (code == "LBB" || code == "PBB") {
        add("SRB", 0, turning);
        add("B", turning, 0);
    }
}

QByteArray recordText(const ProfitRecord& record, int decimals)
{
    const auto price = [decimals](double value) { return formatUnits(unitsOf(value, decimals), decimals); };
    const MinuteBar& bar = *record.bar;
    return 't' + QByteArray::number(record.time) + ",S" + record.state + ",O" + price(bar.open) + ",H"
           + price(bar.high) + ",L" + price(bar.low) + ",N" + price(bar.close) + ",T" + price(record.turning)
           + ",A" + price(record.exit);
}

} // namespace

std::vector<QByteArray> minuteProfitPayloads(const Instrument& instrument, int period,
                                             std::span<const MinuteBar> bars, int recordsPerPayload)
{
    const int decimals = std::clamp<int>(instrument.decimals, 0, 6);
    std::vector<ProfitRecord> records;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const MinuteBar& bar = bars[i];
        // A bar with time -1 passes through as a record with time -1, an empty state and zero
        // turning and exit prices.
        if (bar.time == -1) {
            records.push_back({-1, QByteArray(), &bar, 0, 0});
            continue;
        }
        // The turning price is the previous bar's navigation; the first bar uses its own.
        addRecords(records, bar, i > 0 ? bars[i - 1].navigation : bar.navigation);
    }
    const QByteArray head = "10;" + QByteArray::number(instrument.kind) + ';' + instrument.rawCode + ';'
                            + QByteArray::number(period) + ';' + QByteArray::number(qsizetype(records.size()))
                            + ';';
    std::vector<QByteArray> payloads;
    // A records-per-payload value below 1 is taken as 1.
    const std::size_t step = static_cast<std::size_t>(std::max(1, recordsPerPayload));
    // The k == 0 test makes one payload with offset 0 and no records when there are no records.
    // Example: 25 records at 10 per payload give offsets 0, 10 and 20, holding 10, 10 and 5
    // records.
    for (std::size_t k = 0; k == 0 || k < records.size(); k += step) {
        QByteArray payload = head + QByteArray::number(qsizetype(k)) + ';';
        for (std::size_t i = k; i < std::min(records.size(), k + step); ++i)
            payload += recordText(records[i], decimals) + ';';
        payloads.push_back(payload);
    }
    return payloads;
}

} // namespace qdx
