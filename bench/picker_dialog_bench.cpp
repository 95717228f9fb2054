// A keystroke in the stock picker as the user sees it: the edit box's new
// text searched over 20,000 instruments and every match put into the result
// list. Each iteration types two texts in turn (a digit and then one more),
// so the time per keystroke (counter "per_keystroke", in seconds) is half the time
// per iteration; the counter "results" is the size of the second answer.
#include "offscreen_app.h"
#include "picker_table.h"
#include "gui/app/recording_prompter.h"
#include "gui/dialogs/stock_picker_dialog.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

void BM_PickerDialogKeystroke(benchmark::State& state, const char* first, const char* second)
{
    qdx::bench::ensureGuiApplication();
    const std::vector<qdx::STOCK_NAME> table = qdx::bench::chinaTable();
    qdx::RecordingPrompter prompter;
    QWidget owner;
    qdx::TDlgUserSelectStock picker(qdx::Region::China, prompter);
    picker.SetCandidates(&owner, table);
    picker.show();
    auto* edit = picker.findChild<QLineEdit*>();
    const QString one = QString::fromUtf8(first);
    const QString two = QString::fromUtf8(second);
    for (auto _ : state) {
        edit->setText(one);
        edit->setText(two);
    }
    state.counters["results"] = double(picker.results().size());
    state.counters["per_keystroke"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The widest answers: half the table starts with 6.
BENCHMARK_CAPTURE(BM_PickerDialogKeystroke, digits, "6", "60")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PickerDialogKeystroke, initials, "Z", "ZG")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PickerDialogKeystroke, name, "银", "银行")->Unit(benchmark::kMillisecond);

} // namespace
