// Arbitrary payloads through the day chart's entry point. The first byte
// picks the region (bit 0) and the message (bits 1-3: 0 binary full load,
// 1 live tail, 2 tag-10 forms by their first byte, 3 profit message,
// 4 energy list, 5 an unrelated tag); the rest is the payload, applied to a
// short series of the shown instrument. The series must keep its invariants,
// and a payload a form rejects must change nothing.
//
// The letter form's full load announces the total of a series that later
// payloads fill; it is the one count that rightly sizes a series beyond the
// bars at hand. Here that total is held to kMaxLetterTotal, so an input does
// not fill and compare a 65,535-bar series every run; the cap at 65,535 has
// its own unit tests.
#include "core/bars/bar_text.h"
#include "core/bars/day_cache.h"
#include "core/bars/day_letter_form.h"
#include "core/bars/day_payload.h"
#include "core/bars/peer_numbers.h"
#include "core/market/stock_table.h"
#include "core/text/code_page.h"

#include "fuzz_check.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>

using qdx::fuzz::check;

namespace {

constexpr int kMaxLetterTotal = 1024;

// The payload with a letter-form full load's total (the fourth header field,
// "kind,rawCode,decimals,total,first,n;") held to kMaxLetterTotal. Anything
// else is returned as it is.
QByteArray withLetterTotalHeld(QByteArrayView payload)
{
    QByteArray bytes = payload.toByteArray();
    if (bytes.isEmpty() || static_cast<unsigned char>(bytes[0]) != qdx::kDayLetterFull)
        return bytes;
    const qsizetype end = bytes.indexOf(';');
    if (end < 0)
        return bytes;
    QList<QByteArray> fields = bytes.mid(1, end - 1).split(',');
    if (fields.size() < 4)
        return bytes;
    const std::optional<int64_t> total = qdx::readInteger(fields[3]);
    if (!total || *total <= kMaxLetterTotal)
        return bytes;
    fields[3] = QByteArray::number(kMaxLetterTotal);
    return bytes.left(1) + fields.join(',') + bytes.mid(end);
}

qdx::STOCK_NAME makeStock(const QByteArray& code, const QByteArray& raw, int kind, const QByteArray& name)
{
    qdx::STOCK_NAME s;
    s.setCode(code);
    s.setRawCode(raw);
    s.setName(name);
    s.kind = static_cast<uint16_t>(kind);
    s.decimals = 2;
    s.priceScale = 100;
    return s;
}

struct World {
    qdx::StockTable table;
    World()
    {
        table.startTable(2);
        table.append(makeStock("1600000", "600000", 1, "TEST"));
        table.append(makeStock("ATXF", "TXF", 160,
                               qdx::encodeCodePage(QStringLiteral("台指期"), qdx::CodePage::Big5)));
        table.markLoaded();
    }
};

qdx::DaySeries startSeries(const qdx::STOCK_NAME& stock, qdx::Region region)
{
    qdx::DaySeries series;
    series.header.stock = stock;
    series.header.setDecimals(2);
    series.header.flags = qdx::deriveCodeFlags(stock, region);
    series.ResetBars(6);
    for (int i = 0; i < 5; ++i) {
        series[i].time = 1704067200 + i * 86400;
        series[i].close = 10 + i;
    }
    series.header.firstVisible = 1;
    return series;
}

template <std::size_t N>
bool terminated(const std::array<char, N>& field)
{
    return field[N - 1] == '\0';
}

void checkSeries(const qdx::DaySeries& series)
{
    check(series.count() >= 1 && series.count() <= qdx::DaySeries::kMaxBars);
    check(series.codes().size() == static_cast<std::size_t>(series.count()));
    check(series.header.decimals >= 0 && series.header.decimals <= 8);
    check(series.header.priceFormat() == "%." + QByteArray::number(series.header.decimals) + 'f');
    check(series.header.firstVisible >= 0);
    for (const qdx::K_DAY_BAR& bar : series.bars()) {
        for (double v : {bar.open, bar.high, bar.low, bar.close, bar.decision, bar.navigation, bar.direction,
                         bar.invEnergy, bar.invAverage, bar.invTrend, bar.closeMinusDecision, bar.mainRatio,
                         bar.refPrice})
            check(std::isfinite(v));
        check(terminated(bar.dateText) && terminated(bar.state));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const World world;
    const qdx::Region region = qdx::fuzz::regionOf(data);
    const qdx::STOCK_NAME& shown = world.table.at(region == qdx::Region::Taiwan ? 1 : 0);
    qdx::SeriesContext context;
    context.region = region;
    context.shown = &shown;
    context.table = &world.table;

    using W = qdx::WindowMessage;
    struct Route { W message; int tag; };
    static constexpr Route routes[] = {
        {W::Data, 0}, {W::Data, 6}, {W::Data, 10}, {W::DataProfit, -1}, {W::DataDayEnergy, -1}, {W::Data, 3},
    };
    const Route route = routes[((data[0] >> 1) & 7) % std::size(routes)];
    const QByteArray held = route.tag == 10 ? withLetterTotalHeld(qdx::fuzz::restOf(data, size))
                                            : qdx::fuzz::restOf(data, size).toByteArray();
    const QByteArrayView payload = held;

    qdx::DaySeries series = startSeries(shown, region);
    // Twice: the second time the series is whatever the first one left.
    for (int round = 0; round < 2; ++round) {
        const QByteArray before = qdx::dayCacheBytes(series);
        const auto stockBefore = series.header.stock;
        const int firstVisibleBefore = series.header.firstVisible;
        const qdx::BarFormResult result = qdx::applyDayPayload(series, route.message, route.tag, payload, context);
        checkSeries(series);
        if (result.status == qdx::BarFormStatus::Malformed) {
            check(qdx::dayCacheBytes(series) == before);
            check(series.header.stock == stockBefore && series.header.firstVisible == firstVisibleBefore);
        }
        check(result.barsApplied >= 0 && result.barsApplied <= series.count());
    }
    return 0;
}
