// The ride report and the parameter sweep: the report of a 100 000-step ride (within 20 ms is the
// aim), and a sweep of 225 combinations of the sample loop track by zephyrant-ride with one job and
// with one job per core (the wall time with every core at most an eighth of one job's is the aim).
#include "BenchSupport.h"
#include "analysis/RideReport.h"
#include "app/U_Zephyrant6.h"
#include "tools/SampleTracks.h"

#include <QTemporaryDir>
#include <QThread>

namespace {

// The built-in ride's rows over and over, each copy later in time, up to 100 000 steps.
std::vector<TRunReport> LongRide() {
    HiddenRide hidden;
    TForm1& form = hidden.Form;
    form.ResetBtnClick();
    while (form.Coaster->Running)
        form.StepBtnClick();
    const std::vector<TRunReport>& ride = form.Ride.Rows();
    std::vector<TRunReport> rows{ride.front()};
    while (rows.size() <= 100000) {
        const float start = rows.back().RunTime;
        for (size_t k = 1; k < ride.size() && rows.size() <= 100000; ++k) {
            rows.push_back(ride[k]);
            rows.back().RunTime = start + ride[k].RunTime;
        }
    }
    return rows;
}

void BM_RideReport100000Steps(benchmark::State& state) {
    const std::vector<TRunReport> rows = LongRide();
    const TEnvelope& envelope = DefaultEnvelope();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeRideReport(rows, {0.768f, false}, envelope));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rows.size()));
}
BENCHMARK(BM_RideReport100000Steps)->Unit(benchmark::kMillisecond);

// 15 frictions by 15 initial velocities of the loop track; the argument is the number of jobs, 0 for
// one per core. The rows go to /dev/null.
void BM_Sweep225(benchmark::State& state) {
    QTemporaryDir dir;
    const QString track = dir.filePath("loop.coaster");
    WriteSampleTrack(SampleTracks().front(), track);
    const int jobs = state.range(0) > 0 ? int(state.range(0)) : QThread::idealThreadCount();
    TimeRunner(state,
               {"--sweep", "Friction=0:0.14:0.01", "--sweep", "VZero=0:14:1", "--jobs",
                QByteArray::number(jobs), track.toLocal8Bit()},
               "the sweep did not ride every combination");
    state.counters["jobs"] = jobs;
}
BENCHMARK(BM_Sweep225)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
