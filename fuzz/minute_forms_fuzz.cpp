// Arbitrary payloads through the minute form dispatcher, applied to a loaded
// minute series. The first byte picks the reply type (bits 0-2), the region
// (bit 3) and the instrument on show (bit 4: a spot contract, else a stock);
// the rest is the payload. Whatever arrives, the series keeps its bounds,
// finite values and terminated texts, and a payload that is not applied
// leaves it exactly as it was.
#include "core/bars/bar_text.h"
#include "core/bars/minute_forms.h"
#include "core/market/stock_table.h"

#include "fuzz_check.h"

#include <QtEndian>
#include <cmath>
#include <cstdint>

using qdx::fuzz::check;

namespace {

constexpr int kPeriod = 10;
constexpr uint8_t kReplyTypes[] = {16, 17, 106, 107, 18, 19, 16, 106};

qdx::STOCK_NAME stock(const char* code, int kind, int market)
{
    qdx::STOCK_NAME s;
    s.setCode(code);
    s.setName(code);
    s.kind = static_cast<uint16_t>(kind);
    s.market = static_cast<uint8_t>(market);
    s.decimals = 2;
    return s;
}

const qdx::StockTable& table()
{
    static const qdx::StockTable built = [] {
        qdx::StockTable t;
        t.startTable(3);
        t.append(stock("23301", 96, 0));
        t.append(stock("2330", 96, 0));
        t.append(stock("\x91" "AG", 5, 0));
        t.markLoaded();
        return t;
    }();
    return built;
}

void appendLe(QByteArray& out, auto value)
{
    char bytes[sizeof value];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof value);
}

// A series as a full load leaves it: three minutes and the forecast bar.
qdx::MinuteSeries loadedSeries(const qdx::SeriesContext& context)
{
    qdx::MinuteSeries series(kPeriod);
    QByteArray payload = context.shown->codeBytes().toByteArray() + ";10;2;";
    appendLe(payload, uint16_t(4));
    for (int i = 0; i < 4; ++i) {
        appendLe(payload, int32_t(i < 3 ? 1709631060 + 600 * i : -1));
        for (double v : {10.0, 11.0, 9.0, 10.5})
            appendLe(payload, v);
        for (int32_t v = 1; v <= 8; ++v)
            appendLe(payload, v);
        payload += "v;10.25;10.1;B;";
    }
    qdx::applyMinuteFull(series, payload, context);
    return series;
}

QByteArray snapshot(const qdx::MinuteSeries& series)
{
    const auto header = series.header.stock.toBytes();
    QByteArray out(reinterpret_cast<const char*>(header.data()), qsizetype(header.size()));
    appendLe(out, int32_t(series.header.decimals));
    appendLe(out, int32_t(series.header.firstVisible));
    for (const qdx::K_MIN_BAR& bar : series.bars()) {
        const auto bytes = bar.toBytes();
        out.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        appendLe(out, bar.time);
    }
    return out;
}

template <std::size_t N>
void checkText(const std::array<char, N>& field)
{
    check(qdx::barText(field).size() < qsizetype(N));
}

void checkSeries(const qdx::MinuteSeries& series)
{
    check(series.count() >= 1 && series.count() <= qdx::MinuteSeries::kMaxBars);
    check(series.header.decimals >= 0 && series.header.decimals <= 8);
    check(series.header.firstVisible >= 0 && series.header.firstVisible < series.count());
    for (const qdx::K_MIN_BAR& bar : series.bars()) {
        for (double v : {bar.open, bar.high, bar.low, bar.close, bar.decision, bar.navigation, bar.invLevel,
                         bar.invTendency, bar.invTrend, bar.closeMinusDecision, bar.breakLevel})
            check(std::isfinite(v));
        checkText(bar.timeText);
        checkText(bar.valueText);
        checkText(bar.state);
        checkText(bar.signalText);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    qdx::SeriesContext context;
    context.region = (choice & 0x08) ? qdx::Region::Taiwan : qdx::Region::China;
    context.table = &table();
    context.shown = &table().at((choice & 0x10) ? 2 : 1);   // the spot contract or "2330"
    const QByteArrayView payload = qdx::fuzz::restOf(data, size);

    const auto form = qdx::minuteFormForReply(kReplyTypes[choice & 0x07]);
    check(form.has_value());
    qdx::MinuteSeries series = loadedSeries(context);
    checkSeries(series);
    const QByteArray before = snapshot(series);

    const qdx::BarFormResult result = qdx::applyMinuteForm(*form, series, payload, context);
    checkSeries(series);
    check(result.barsApplied >= 0 && result.barsApplied <= series.count());
    if (result.status == qdx::BarFormStatus::Ignored || result.status == qdx::BarFormStatus::Malformed)
        check(snapshot(series) == before);
    if (*form == qdx::MinuteForm::LiveTail && result.status == qdx::BarFormStatus::Applied)
        check(series.count() == 4 && result.barsApplied == (payload.size() < 501 ? 2 : 3));
    return 0;
}
