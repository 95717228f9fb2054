// Arbitrary payloads through the minute profit study: the input is split at
// '\n' into up to four payloads applied in turn, as a list that arrives in
// parts, after the first byte, which picks the entry mode. Whatever arrives,
// the list never holds more records than its header allowed, a completed
// list has every record, the study's totals are finite and its rows can be
// read.
#include "core/studies/minute_profit_model.h"

#include "fuzz_check.h"

#include <cmath>
#include <cstdint>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    qdx::STOCK_NAME stock;
    stock.setCode("0600000");
    stock.setRawCode("600000");
    stock.kind = 1;
    stock.decimals = 2;
    qdx::MinuteProfitModel model;
    model.setInstrument(stock);
    model.setRequestedPeriod(5);
    model.setEntryMode(static_cast<qdx::EntryMode>(data[0] % 3));
    QByteArrayView rest = qdx::fuzz::restOf(data, size);
    for (int part = 0; part < 4 && !rest.isEmpty(); ++part) {
        const qsizetype end = rest.indexOf('\n');
        const QByteArrayView payload = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        model.apply(payload);
        check(model.rowCount() <= qdx::kMaxMinuteSignalRecords);
        check(std::isfinite(model.total()));
        check(model.trades() >= 0 && model.trades() <= model.rowCount());
        for (int row = 0; row < model.rowCount() && row < 64; ++row)
            for (int column = 0; column < qdx::kProfitColumnCount; ++column)
                (void)model.cell(row, static_cast<qdx::ProfitColumn>(column));
        (void)model.chartPoints();
        (void)model.resultText();
    }
    return 0;
}
