// The drawing of the track view as a run and a design session use it, on views of two sizes. The
// view is shown, so that the carts' flush reaches the window as it does in the program.
#include "CoasterHost.h"

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

// A shown coaster view with the built-in track, reset for a run.
struct ShownCoaster {
    ShownCoaster(int width, int height) : Host(width, height) {
        Host.Parent.show();
        while (!Host.Parent.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        Host->ResetRun(5);
        QCoreApplication::processEvents();
    }
    CoasterHost Host;
};

void ViewSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height"})->Args({800, 305})->Args({1920, 800})->Unit(benchmark::kMicrosecond);
}

void BM_ResetRun(benchmark::State& state) {
    ShownCoaster view(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        view.Host->ResetRun(5);
}
BENCHMARK(BM_ResetRun)->Apply(ViewSizes);

void BM_DrawDesign100(benchmark::State& state) {
    ShownCoaster view(int(state.range(0)), int(state.range(1)));
    view.Host->DesignMode = 1;
    for (auto _ : state)
        view.Host->DrawDesign(CurveSteps);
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
    ShownCoaster view(int(state.range(0)), int(state.range(1)));
    DrawSteps(state, *view.Host);
}
BENCHMARK(BM_DrawCarts)->Apply(ViewSizes);

// Carts of one size on both views: what is left of the view's size in a step.
void BM_DrawCartsOfOneSize(benchmark::State& state) {
    ShownCoaster view(int(state.range(0)), int(state.range(1)));
    view.Host->CartLength = 7;
    view.Host->CartHeight = 3;
    DrawSteps(state, *view.Host);
}
BENCHMARK(BM_DrawCartsOfOneSize)->Apply(ViewSizes);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
