// How fast a control-point drag redraws in a large view: every mouse move of the drag redraws the
// landscape, the coarse curve and the markers and shows them at once.
#include "core/U_CoasterB.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "platform/Numbers.h"

namespace {
constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 800;

// A shown design view with the default track, its path sampled, control point 8 held by the mouse.
struct DragScene {
    DragScene() : Placeholder(&Window) {
        Window.resize(ViewWidth, ViewHeight + 100);
        Placeholder.setGeometry(0, 0, ViewWidth, ViewHeight);
        Placeholder.hide();
        Coaster = std::make_unique<TCoaster>(&Placeholder);
        Window.show();
        QCoreApplication::processEvents();
        Coaster->ResetRun(5);
        Coaster->DesignMode = 1;
        Coaster->PosLabel->show();
        const RealPoint marker = Coaster->Spline.Evaluate(7.0f / 15);
        Press = {RoundHalfEven(marker.x), RoundHalfEven(marker.y)};
        Coaster->CoasterMouseDown(TMouseButton::Left, Press.x(), Press.y());
    }
    QWidget Window;
    QWidget Placeholder;
    std::unique_ptr<TCoaster> Coaster;
    QPoint Press;
};

// The drag's mouse move as the view handles it: move the point, redraw with 50 segments, show it.
void BM_DragMouseMove(benchmark::State& state) {
    DragScene scene;
    if (scene.Coaster->DragIndex != 8) state.SkipWithError("the press missed marker 8");
    int step = 0;
    for (auto _ : state) {
        const int dy = (step++ % 20) - 10;
        scene.Coaster->CoasterMouseMove(scene.Press.x(), scene.Press.y() + dy);
    }
}
BENCHMARK(BM_DragMouseMove)->Unit(benchmark::kMicrosecond);

// For comparison: a full repaint of the design view, as a repaint request would run it on every move.
void BM_DesignRepaint(benchmark::State& state) {
    DragScene scene;
    for (auto _ : state)
        scene.Coaster->repaint();
}
BENCHMARK(BM_DesignRepaint)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's main does: every large image in a mapping of its own (see there).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
