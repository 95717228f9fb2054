// The futures and spot menu, the common stock list tree and the futures
// synthesis picture, each filled the way its window fills on screen, against
// one 60 Hz frame (16.7 ms): the menu from a 20,000-instrument table of
// index products, futures and spot contracts (built and put into a QMenu),
// the tree from 500 lists, the picture from a day of minute rows.
#include "offscreen_app.h"
#include "core/market/common_list_tree.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"
#include "core/namelist/futures_menu_model.h"
#include "gui/charts/futures_synthesis_renderer.h"
#include "gui/workspace/futures_menu.h"

#include <benchmark/benchmark.h>

#include <QMenu>

using namespace qdx;

namespace {

constexpr int kInstruments = 20'000;

// A table laid out as the server sends it, kind by kind: 14,000 stocks,
// 600 index products (20 products of 30 contracts), 4,000 futures (4
// exchanges of 40 products of 25 contracts) and 1,400 spot contracts (8
// markets of 175).
const StockTable& universe()
{
    static const StockTable table = [] {
        StockTable t;
        t.startTable(kInstruments);
        const auto add = [&t](int kind, const QByteArray& raw, int market) {
            STOCK_NAME record;
            record.setCode(raw);
            record.setRawCode(raw);
            record.setName("NAME" + raw.right(6));
            record.kind = uint16_t(kind);
            record.market = uint8_t(market);
            t.append(record);
        };
        for (int i = 0; i < 14'000; ++i)
            add(kKindShanghai, QByteArray::number(600000 + i), 1);
        for (int i = 0; i < 600; ++i)
            add(kKindIndexProducts, "I" + QByteArray(1, char('A' + i / 30)) + "X" + QByteArray::number(2400 + i % 30), 1);
        for (int i = 0; i < 4'000; ++i) {
            const int product = i / 25;
            add(kKindFutures, "0" + QByteArray::number(1 + product / 40) + char('a' + product % 26)
                                  + char('a' + product / 26) + QByteArray::number(2400 + i % 25), 1);
        }
        for (int i = 0; i < 1'400; ++i)
            add(kKindSpot, "NF" + QByteArray::number(1000 + i), 1 + i / 175);
        t.buildKindLists();
        t.markLoaded();
        return t;
    }();
    return table;
}

QList<EXCHANGE_INFO> exchanges()
{
    QList<EXCHANGE_INFO> list;
    for (int i = 1; i <= 4; ++i)
        list << EXCHANGE_INFO{"0" + QByteArray::number(i), "Exchange " + QByteArray::number(i), {}};
    return list;
}

void BM_FuturesMenuBuild20k(benchmark::State& state)
{
    const FuturesMenuSources sources{&universe(), exchanges(), {"1,A", "2,B"}, Region::China};
    for (auto _ : state) {
        const auto menu = buildFuturesMenu(sources);
        benchmark::DoNotOptimize(menu.data());
    }
    state.counters["leaves"] = double(countFuturesMenu(buildFuturesMenu(sources)).leaves);
}
BENCHMARK(BM_FuturesMenuBuild20k)->Unit(benchmark::kMillisecond);

void BM_FuturesMenuFill20k(benchmark::State& state)
{
    bench::ensureGuiApplication();
    const FuturesMenuSources sources{&universe(), exchanges(), {"1,A", "2,B"}, Region::China};
    QMenu menu;
    for (auto _ : state)
        fillFuturesMenu(menu, buildFuturesMenu(sources), [](const std::vector<STOCK_NAME>&, const QString&) {});
}
BENCHMARK(BM_FuturesMenuFill20k)->Unit(benchmark::kMillisecond);

void BM_CommonListTree500(benchmark::State& state)
{
    for (auto _ : state) {
        CommonListTree tree;
        for (int i = 0; i < 500; ++i)
            tree.add(QStringLiteral("KEY%1").arg(i % 40), QStringLiteral("Title %1").arg(i), i);
        benchmark::DoNotOptimize(tree.keys().data());
    }
}
BENCHMARK(BM_CommonListTree500)->Unit(benchmark::kMicrosecond);

void BM_FuturesSynthesisPicture300Rows(benchmark::State& state)
{
    bench::ensureGuiApplication();
    FuturesSynthesisPicture picture;
    picture.slot = 1;
    picture.displayName = QStringLiteral("TX");
    for (int i = 0; i < 300; ++i) {
        FuturesRow row;
        row.time = 1718613900 + i * 60;
        row.composite = i % 70 - 35;
        row.overRiseFall = 20 - i % 40;
        row.retailEnergy = i % 50 - 25;
        row.mainEnergy = 25 - i % 50;
        row.signalText = i % 37 == 0 ? QByteArray("\xb0\xb5\xa6\x68") : QByteArray(" ");
        picture.rows << row;
    }
    QImage image(1180, 800, QImage::Format_RGB32);
    FuturesSynthesisRenderer renderer;
    for (auto _ : state)
        renderer.render(image, picture, 150);
}
BENCHMARK(BM_FuturesSynthesisPicture300Rows)->Unit(benchmark::kMillisecond);

} // namespace
