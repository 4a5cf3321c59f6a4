// The drawing of the track view as a run and a design session use it, on views of two sizes. The
// view is shown, so that the carts' flush reaches the window as it does in the program.
#include "BenchSupport.h"

namespace {

void BM_DrawDesign100(benchmark::State& state) {
    ShownCoaster view(state);
    view->DesignMode = 1;
    for (auto _ : state)
        view->DrawDesign(CurveSteps);
}
BENCHMARK(BM_DrawDesign100)->Apply(ViewSizes);

// One step's drawing: the train moves two pixels along the track, and the carts are redrawn and shown.
void DrawSteps(benchmark::State& state, TCoaster& c) {
    for (auto _ : state) {
        if (!c.LocateOnPath(c.CartPos, 2) || c.CartPos.Remaining < 0) c.LocateOnPath(c.CartPos, 0);
        c.CartX = c.CartPos.X;
        c.CartY = c.CartPos.Y;
        c.Theta = c.CartPos.Angle;
        c.DrawCarts();
    }
    state.counters["cart_length"] = c.CartLength;
}

// Carts scaled with the view, as the program draws them (7 x 3 pixels on the small view, 17 x 7 on the
// large).
void BM_DrawCarts(benchmark::State& state) {
    ShownCoaster view(state);
    DrawSteps(state, *view);
}
BENCHMARK(BM_DrawCarts)->Apply(ViewSizes);

// Carts of one size on both views: what is left of the view's size in a step.
void BM_DrawCartsOfOneSize(benchmark::State& state) {
    ShownCoaster view(state);
    view->CartLength = 7;
    view->CartHeight = 3;
    DrawSteps(state, *view);
}
BENCHMARK(BM_DrawCartsOfOneSize)->Apply(ViewSizes);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
