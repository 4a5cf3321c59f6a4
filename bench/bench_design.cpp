// How fast a control-point drag redraws in large views: every mouse move of the drag redraws the
// landscape, the coarse curve and the markers and shows them at once.
#include "BenchSupport.h"
#include "platform/Numbers.h"

#include <QLabel>

namespace {

// A shown design view of the benchmark's size with the default track, its path sampled, control point 8
// held by the mouse.
struct DragScene : ShownCoaster {
    explicit DragScene(const benchmark::State& state) : ShownCoaster(state) {
        Coaster->DesignMode = 1;
        Coaster->PosLabel->show();
        const RealPoint marker = Coaster->Spline.Evaluate(7.0f / 15);
        Press = {RoundHalfEven(marker.x), RoundHalfEven(marker.y)};
        Coaster->CoasterMouseDown(TMouseButton::Left, Press.x(), Press.y());
    }
    QPoint Press;
};

// A large view and one of twice its size on both axes.
void DragSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height"})->Args({1920, 800})->Args({3840, 1600})->Unit(benchmark::kMicrosecond);
}

// The drag's mouse move as the view handles it: move the point, redraw with 50 segments, show it.
void BM_DragMouseMove(benchmark::State& state) {
    DragScene scene(state);
    if (scene->DragIndex != 8) state.SkipWithError("the press missed marker 8");
    int step = 0;
    for (auto _ : state) {
        const int dy = (step++ % 20) - 10;
        scene->CoasterMouseMove(scene.Press.x(), scene.Press.y() + dy);
    }
}
BENCHMARK(BM_DragMouseMove)->Apply(DragSizes);

// For comparison: a full repaint of the design view, as a repaint request would run it on every move.
void BM_DesignRepaint(benchmark::State& state) {
    DragScene scene(state);
    for (auto _ : state)
        scene->repaint();
}
BENCHMARK(BM_DesignRepaint)->Apply(DragSizes);
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
