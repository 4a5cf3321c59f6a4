// What the history of track edits costs on a full track (100 control points, 20 templates): a copy of
// the track, recording a drag at its release, and an undo and a redo, each with its repaint.
#include "BenchSupport.h"
#include "app/U_Zephyrant6.h"
#include "undo/EditHistory.h"

#include <QUndoStack>

namespace {
constexpr int Templates = 20;

// The real window at its designed size in design mode, its track grown to 100 control points along the
// ground and laid with lines and circles, and the history started from there.
struct FullTrackForm : ShownForm {
    FullTrackForm() {
        TCoaster& c = *Form.Coaster;
        for (int i = c.Spline.PointCount(); i < MaxSplinePoints; ++i)
            c.Spline.AddPoint({40.0f + 7 * i, 200.0f + (i % 7) * 5});
        for (int i = 0; i < Templates; ++i) {
            if (i % 2)
                c.Templates.push_back(std::make_unique<TCircle>(&c));
            else
                c.Templates.push_back(std::make_unique<TLine>(&c));
        }
        c.DesignMode = 1;
        Form.History->Restart();
        QCoreApplication::processEvents();
    }
    TCoaster& Coaster() { return *Form.Coaster; }
};

void BM_Snapshot(benchmark::State& state) {
    FullTrackForm shown;
    for (auto _ : state)
        benchmark::DoNotOptimize(TTrackSnapshot(shown.Coaster()));
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

// A press on marker 50 and one move outside the timing; the release records the step.
void BM_RecordDragAtRelease(benchmark::State& state) {
    FullTrackForm shown;
    TCoaster& c = shown.Coaster();
    const RealPoint m = c.MarkerPoint(50);
    int dy = 0;
    for (auto _ : state) {
        Untimed(state, [&] {
            c.OnMouseDown(TMouseButton::Left, int(m.x), int(m.y));
            c.OnMouseMove(int(m.x), int(m.y) + (++dy % 2 ? 3 : -3));
        });
        c.OnMouseUp(TMouseButton::Left, int(m.x), int(m.y));
    }
    if (shown.Form.UndoStack->count() == 0) state.SkipWithError("the drag recorded no step");
}
BENCHMARK(BM_RecordDragAtRelease)->Unit(benchmark::kMicrosecond);

// Undo and redo of a drag, each with the repaint of the design view it asks for.
void BM_UndoRedo(benchmark::State& state) {
    FullTrackForm shown;
    TCoaster& c = shown.Coaster();
    const RealPoint m = c.MarkerPoint(50);
    c.OnMouseDown(TMouseButton::Left, int(m.x), int(m.y));
    c.OnMouseMove(int(m.x), int(m.y) + 20);
    c.OnMouseUp(TMouseButton::Left, int(m.x), int(m.y) + 20);
    if (shown.Form.UndoStack->count() != 1) state.SkipWithError("the drag recorded no step");
    for (auto _ : state) {
        shown.Form.UndoClick();
        c.repaint();
        shown.Form.RedoClick();
        c.repaint();
    }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
