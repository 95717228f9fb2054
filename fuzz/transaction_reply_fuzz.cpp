// Arbitrary bytes as transaction replies (reply 111) for the flash chart,
// applied twice to one store (the second time as new transactions, so the
// appends and gaps are covered), then the simulation over what was stored.
// A reply is either refused or stored within the cap, with finite values
// and changes; the simulation's results stay finite. The store's cap is held
// to 4,096 rows so a large start index costs nothing (the million-row cap
// has unit tests).
#include "core/flash/hf_simulation.h"
#include "core/flash/transaction_store.h"

#include "fuzz_check.h"

#include <cmath>
#include <cstdint>

using qdx::fuzz::check;

namespace {

constexpr int kCap = 4096;

void checkRows(const qdx::TransactionStore& store)
{
    check(store.size() <= kCap);
    for (const qdx::TRANSACTION_ROW& row : store.rows()) {
        for (double v : {row.price, row.change, row.bid, row.ask, row.volume, row.cumulative, row.entry})
            check(std::isfinite(v));
        check(row.side >= 0 && row.side <= 2);
    }
    check(store.decimals() >= 0 && store.decimals() <= 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    qdx::STOCK_NAME stock;
    stock.setCode("600000");
    stock.setRawCode("600000");
    stock.kind = 1;
    stock.decimals = 2;
    stock.priceScale = 100;
    qdx::TransactionStore store(kCap);
    store.setInstrument(stock);
    const QByteArrayView payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    store.apply(payload);
    checkRows(store);
    QByteArray again = payload.toByteArray();
    again[0] = '\x02';
    store.apply(again);
    checkRows(store);

    qdx::DECITION_SETUP setup;
    setup.strategyNo = data[0] % 8;
    setup.swingOn = (data[0] & 8) != 0;
    setup.stopLoss.enabled = setup.stopProfit.enabled = true;
    setup.stopLoss.reverse = (data[0] & 16) != 0;
    setup.stopProfit.reseed = (data[0] & 32) != 0;
    setup.stopLoss.setAmountText("0.02");
    setup.stopProfit.setAmountText("0.03");
    qdx::HfSimulator simulator(setup, qdx::HfInstrument::of(stock, QString()), store.sessionEnd());
    simulator.run(store.mutableRows());
    check(std::isfinite(simulator.summary().realized) && std::isfinite(simulator.summary().unrealized));
    for (const qdx::HfMessage& m : simulator.messages())
        check(m.transaction >= 0 && m.transaction < store.size());
    return 0;
}
