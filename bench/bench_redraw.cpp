// What a click on the "Design Mode" box and on the horizon spinner cost: the view drawn in the mode's
// drawing and shown at once, and the landscape renewed in the view and both bitmaps.
#include "BenchSupport.h"

namespace {

// Ticking the design box: the design drawing with 100 segments, shown.
void BM_RedrawDesignMode(benchmark::State& state) {
    ShownCoaster scene(state);
    scene->DesignMode = 1;
    for (auto _ : state)
        scene->Redraw();
}
BENCHMARK(BM_RedrawDesignMode)->Apply(ViewSizes);

// Unticking it: the landscape and the carts over it, shown.
void BM_RedrawRideMode(benchmark::State& state) {
    ShownCoaster scene(state);
    scene->DrawCarts();
    for (auto _ : state)
        scene->Redraw();
}
BENCHMARK(BM_RedrawRideMode)->Apply(ViewSizes);

// A click on the horizon spinner: the landscape anew in the view and both bitmaps, then shown.
void BM_RedrawLandscape(benchmark::State& state) {
    ShownCoaster scene(state);
    scene->DrawCarts();
    int step = 0;
    for (auto _ : state) {
        scene->HorizonHeight = 100 + step++ % 20;
        scene->RedrawLandscape();
    }
}
BENCHMARK(BM_RedrawLandscape)->Apply(ViewSizes);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, BenchPlatform::DisplayWhenThere);
}
