// The ride report and the parameter sweep: the report of a 100 000-step ride (within 20 ms is the
// aim), a sweep of 225 combinations of the sample loop track by zephyrant-ride with one thread (within
// 0.5 s) and with one per core (within 0.15 s), and one of 100 000 combinations on every core (within
// 30 s).
#include "BenchSupport.h"
#include "analysis/RideReport.h"
#include "sim/RideControl.h"
#include "tools/SampleTracks.h"

#include <QTemporaryDir>
#include <QThread>

namespace {

// The built-in ride's rows over and over, each copy later in time, up to 100 000 steps.
std::vector<TRunReport> LongRide() {
    TCoasterModel coaster(800, 305);
    TRideControl control(coaster);
    control.ShowProperties();
    control.Reset();
    while (control.Step()) {
    }
    const std::vector<TRunReport>& ride = control.Ride.Rows();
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

// A sweep of the loop track on Jobs threads (0: one per core); the rows go to /dev/null.
void TimeSweep(benchmark::State& state, const QList<QByteArray>& axes) {
    QTemporaryDir dir;
    const QString track = dir.filePath("loop.coaster");
    WriteSampleTrack(SampleTracks().front(), track);
    const int jobs = state.range(0) > 0 ? int(state.range(0)) : QThread::idealThreadCount();
    TimeRunner(state, axes + QList<QByteArray>{"--jobs", QByteArray::number(jobs), track.toLocal8Bit()},
               "the sweep did not ride every combination");
    state.counters["jobs"] = jobs;
}

// 15 frictions by 15 initial velocities.
void BM_Sweep225(benchmark::State& state) {
    TimeSweep(state, {"--sweep", "Friction=0:0.14:0.01", "--sweep", "VZero=0:28:2"});
}
BENCHMARK(BM_Sweep225)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// 250 frictions by 100 initial velocities by 4 cart counts.
void BM_Sweep100000(benchmark::State& state) {
    TimeSweep(state, {"--sweep", "Friction=0:0.499:0.002", "--sweep", "VZero=0:99:1", "--sweep", "NbrCarts=1:4:1"});
}
BENCHMARK(BM_Sweep100000)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
