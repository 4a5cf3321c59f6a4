// The ride runner's speed: a whole ride of the built-in track by zephyrant-ride as a process of its own
// (within 100 ms is the aim), and the rows per second of its step loop alone: the window's Step and the
// report's values on a hidden window, without pacing.
#include "BenchSupport.h"
#include "app/RunReports.h"
#include "app/U_Zephyrant6.h"

namespace {

void BM_StepLoop(benchmark::State& state) {
    HiddenRide ride;
    TForm1& form = ride.Form;
    int64_t rows = 0;
    for (auto _ : state) {
        Untimed(state, [&] { form.ResetBtnClick(); });
        while (form.Coaster->Running) {
            form.StepBtnClick();
            benchmark::DoNotOptimize(MakeRunReport(*form.Coaster));
            ++rows;
        }
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_StepLoop)->Unit(benchmark::kMillisecond);

void BM_RideProcess(benchmark::State& state) {
    TimeRunner(state, {}, "zephyrant-ride did not ride to the end");
}
BENCHMARK(BM_RideProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
