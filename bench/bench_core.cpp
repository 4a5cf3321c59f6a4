// What run preparation and one motion step cost: ResetRun in a small and a large view, and a step of
// the default track's ride with its cart drawing but without its sleep.
#include "BenchSupport.h"

namespace {
// A shown coaster view of the designed size with the built-in default track, at the window's time scale.
struct RideScene : ShownCoaster {
    RideScene() : ShownCoaster(800, 305) { Coaster->SetTimeScale(3); }
    // Starts a run as the window's reset does: prepare, then draw the train, which arms the run.
    void Reset() {
        Coaster->ResetRun(5);
        Coaster->DrawCarts();
    }
};

void BM_ResetRun(benchmark::State& state) {
    ShownCoaster view(state);
    for (auto _ : state)
        view->ResetRun(5);
}
BENCHMARK(BM_ResetRun)->Apply(ViewSizes);

// One step of the default track's ride, over the whole ride: a run that ends starts again.
void BM_MoveCart(benchmark::State& state) {
    InstantClock instant;
    RideScene scene;
    scene.Reset();
    for (auto _ : state) {
        if (!scene->MoveCart()) Untimed(state, [&] { scene.Reset(); });
    }
}
BENCHMARK(BM_MoveCart)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
