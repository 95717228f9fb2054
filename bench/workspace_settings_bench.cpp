// A workspace window's layout at 1920 x 1080, as on every resize, and a
// settings round trip of five windows (each saved and read back, as at a
// close and the next start) against a temporary settings file. Both must
// stay well inside one 60 Hz frame (16.7 ms).
#include "core/settings/c_register.h"
#include "core/workspace/workspace_layout.h"
#include "core/workspace/workspace_settings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qdx;

namespace {

void BM_WorkspaceLayout1920x1080(benchmark::State& state)
{
    WorkspaceLayoutInput in;
    in.client = QSize(1920, 1080);
    in.toolBarHeight = 26;
    in.rowHeight = 33;
    in.listWidth = 240;
    in.memberPanelShown = true;
    for (auto _ : state) {
        WorkspaceLayout layout = computeWorkspaceLayout(in);
        benchmark::DoNotOptimize(layout);
        in.listRight = !in.listRight;
    }
}
BENCHMARK(BM_WorkspaceLayout1920x1080);

void BM_WorkspaceSettingsRoundTripFiveWindows(benchmark::State& state)
{
    QTemporaryDir dir;
    C_REGISTER::setStoreFile(dir.filePath(QStringLiteral("bench.ini")));
    WorkspaceSettings settings;
    settings.activePageCode = 0;
    settings.stockId = QStringLiteral("1,600000");
    settings.rect = QRect(10, 10, 800, 500);
    settings.flashDensity = 120;
    settings.flashMode = 1;
    for (auto _ : state) {
        for (int tag = 0; tag < 5; ++tag) {
            const WorkspaceSettingsScope scope{QStringLiteral("Software\\QDX\\Bench"), tag, Region::China, false, true};
            settings.firstMinute = tag + 1;
            saveWorkspaceSettings(scope, settings);
            WorkspaceSettings back = loadWorkspaceSettings(scope);
            benchmark::DoNotOptimize(back);
        }
    }
    C_REGISTER::setStoreFile(QString());
}
BENCHMARK(BM_WorkspaceSettingsRoundTripFiveWindows)->Unit(benchmark::kMicrosecond);

} // namespace
