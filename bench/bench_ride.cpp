// The ride runner's speed: a whole ride of the sample loop by zephyrant-ride as a process of its own
// (within 10 ms is the aim), and the steps per second of the ride controller alone: the step and its
// report row, no window, no pacing (at least a million is the aim); and a ride of the loop by the runner's
// library in the process.
#include "BenchSupport.h"
#include "sim/RideControl.h"
#include "files/FileStream.h"
#include "tools/RunnerRide.h"
#include "tools/SampleTracks.h"

#include <QTemporaryDir>

namespace {

void BM_StepLoop(benchmark::State& state) {
    TCoasterModel coaster(800, 305);
    TRideControl ride(coaster);
    // Rows are streamed, as the runner prints them.
    ride.Recording = false;
    ride.ShowProperties();
    int64_t rows = 0;
    for (auto _ : state) {
        Untimed(state, [&] { ride.Reset(); });
        while (ride.Step()) {
            benchmark::DoNotOptimize(MakeRunReport(coaster));
            ++rows;
        }
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_StepLoop)->Unit(benchmark::kMillisecond);

// A whole ride of the sample loop as the runner's library rides it, every row recorded: what the Python
// module's ride adds its arrays to.
void BM_RunnerRideLoop(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("loop.coaster");
    WriteSampleTrack(SampleTracks().front(), path);
    TFileStream stream(path, TFileMode::OpenRead);
    const TReadTrack read = ReadIntoView(stream, 800, 305);
    int64_t rows = 0;
    for (auto _ : state) {
        TRunnerRide ride(800, 305);
        TakeLoadedTrack(ride, &read);
        ApplyOptions(ride, TRideOptions());
        RideToEnd(ride.Control, 100000, false, {});
        rows += int64_t(ride.Control.Ride.Rows().size());
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_RunnerRideLoop)->Unit(benchmark::kMicrosecond);

void BM_RideProcess(benchmark::State& state) {
    QTemporaryDir dir;
    const QString track = dir.filePath("loop.coaster");
    WriteSampleTrack(SampleTracks().front(), track);
    TimeRunner(state, {track.toLocal8Bit()}, "zephyrant-ride did not ride to the end");
}
BENCHMARK(BM_RideProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
