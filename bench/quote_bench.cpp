// The quote board model under a busy stream: 10,000 tagged update records
// (100 messages of 100 records, every field of a full record changing) applied
// to a board of 31 visible rows, against a plain copy of the same bytes; a
// snapshot of the 31 rows; and the cell texts and colours of a whole screen
// (31 rows x 36 columns), which a repaint asks for.
#include "core/config/clock.h"
#include "core/quotes/quote_board_model.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kRows = 31;
constexpr int kMessages = 100;
constexpr int kRecordsPerMessage = 100;

// The board's 31 rows: codes "1600000" to "1600030" (a "1" before each raw code) and names SHARE0
// to SHARE30.
std::vector<qdx::STOCK_NAME> stocks()
{
    std::vector<qdx::STOCK_NAME> out;
    for (int i = 0; i < kRows; ++i) {
        qdx::STOCK_NAME s;
        s.setCode("1" + QByteArray::number(600000 + i));
        s.setRawCode(QByteArray::number(600000 + i));
        s.setName("SHARE" + QByteArray::number(i));
        s.kind = 1;
        s.market = 1;
        s.decimals = 2;
        out.push_back(s);
    }
    return out;
}

// A full record as the demo server writes it, its values moved by step.
QByteArray record(int row, int step, bool withKind)
{
    // n cycles through 1000 to 1099, so R runs 0 to 99; for example, row 2 at step 5 gives (14 +
    // 5) % 100 = 19, so N is 1019 and R is 19.
    const int n = 1000 + (row * 7 + step) % 100;
    // withKind is true only for the first record of each message, so each message opens with
    // "E1,".
    QByteArray text = withKind ? QByteArray("E1,") : QByteArray();
    text += "A" + QByteArray::number(600000 + row) + ",B2,N" + QByteArray::number(n) + ",R" + QByteArray::number(n - 1000)
            + ",U-100,D100,O" + QByteArray::number(step % 7) + ",H-" + QByteArray::number(step % 11) + ",L"
            + QByteArray::number(step % 13) + ",V" + QByteArray::number(100000 + step) + ",W" + QByteArray::number(step % 50 + 1)
            + ",M" + QByteArray::number(1234.5 + step, 'f', 2) + ",a1'2'3'4'5,b" + QByteArray::number(step % 90 + 10)
            + "'20'30'40'50,c-1'-2'-3'-4'-5,d" + QByteArray::number(step % 80 + 10) + "'25'35'45'55";
    return text;
}

// Built once per process by the static lambda. step runs 0 to 9,999 across all 100 messages, so
// row = step % 31 keeps cycling and each row gets 322 or 323 updates.
const std::vector<QByteArray>& updateMessages()
{
    static const std::vector<QByteArray> messages = [] {
        std::vector<QByteArray> out;
        int step = 0;
        for (int m = 0; m < kMessages; ++m) {
            QByteArray message;
            for (int r = 0; r < kRecordsPerMessage; ++r, ++step)
                message += record(step % kRows, step, r == 0) + ';';
            out.push_back(message);
        }
        return out;
    }();
    return messages;
}

// Feeds the bytes-processed figures and sizes the copy target, so both benchmarks count the same
// bytes.
qint64 totalBytes(const std::vector<QByteArray>& messages)
{
    qint64 bytes = 0;
    for (const QByteArray& m : messages)
        bytes += m.size();
    return bytes;
}

void BM_QuoteUpdateApply(benchmark::State& state)
{
    // A ManualClock, which this benchmark never advances.
    qdx::ManualClock clock;
    qdx::C_QUOTE board(clock);
    board.SetRows(stocks());
    board.setViewport(kRows * 16, 16);
    const std::vector<QByteArray>& messages = updateMessages();
    int applied = 0;
    for (auto _ : state) {
        for (const QByteArray& message : messages)
            applied += board.ApplyUpdate(message).applied;
        benchmark::DoNotOptimize(board.row(0));
    }
    if (applied != int(state.iterations()) * kMessages * kRecordsPerMessage)
        state.SkipWithError("records not applied");
    state.SetItemsProcessed(state.iterations() * kMessages * kRecordsPerMessage);
    state.SetBytesProcessed(state.iterations() * totalBytes(messages));
}
BENCHMARK(BM_QuoteUpdateApply)->Unit(benchmark::kMillisecond);

void BM_QuoteUpdateMemcpy(benchmark::State& state)
{
    const std::vector<QByteArray>& messages = updateMessages();
    // Allocated once, outside the timed loop, so each iteration only copies; this is the baseline
    // for the apply figure.
    std::vector<char> target(std::size_t(totalBytes(messages)));
    for (auto _ : state) {
        char* p = target.data();
        for (const QByteArray& message : messages) {
            std::memcpy(p, message.constData(), std::size_t(message.size()));
            p += message.size();
        }
        benchmark::DoNotOptimize(target.data());
        // Makes the copied bytes count as written, so the copies can't be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(messages));
}
BENCHMARK(BM_QuoteUpdateMemcpy)->Unit(benchmark::kMillisecond);

void BM_QuoteSnapshotApply(benchmark::State& state)
{
    QByteArray text;
    for (int i = 0; i < kRows; ++i) {
        // Each snapshot row has a code, then 13 fields, then 20 alternating fields: even k adds
        // ",10.1k" (k = 4 gives ",10.14") and odd k adds 100 × k (k = 3 gives ",300").
        text += "1" + QByteArray::number(600000 + i) + ",2,10.1,10.5,9.9,10.2,5000,10.0,20,51000,11.0,9.0,0";
        for (int k = 0; k < 20; ++k)
            text += k % 2 == 0 ? ",10.1" + QByteArray::number(k) : "," + QByteArray::number(100 * k);
        text += ';';
    }
    qdx::C_QUOTE board;
    board.SetRows(stocks());
    board.setViewport(kRows * 16, 16);
    for (auto _ : state)
        benchmark::DoNotOptimize(board.ApplySnapshot(text));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QuoteSnapshotApply)->Unit(benchmark::kMicrosecond);

// Every cell of a full screen, as one repaint reads them.
void BM_QuoteScreenCells(benchmark::State& state)
{
    qdx::C_QUOTE board;
    board.SetRows(stocks());
    board.setViewport(kRows * 16, 16);
    // The whole update stream is applied once before timing, so the cells hold varied values.
    for (const QByteArray& message : updateMessages())
        board.ApplyUpdate(message);
    // The argument from Arg(0) and Arg(1) picks the plain or the percent view.
    board.setPercentView(state.range(0) != 0);
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < qdx::kQuoteColumnCount; ++column)
                characters += board.cell(row, column).text.size();
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * kRows * qdx::kQuoteColumnCount);
}
BENCHMARK(BM_QuoteScreenCells)->ArgName("percent")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
