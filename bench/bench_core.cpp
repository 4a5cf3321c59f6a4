// What run preparation and one motion step cost: ResetRun in a small and a large view, and a step of
// the default track's ride with its cart drawing but without its sleep.
#include "core/U_CoasterB.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "platform/Clock.h"

namespace {
// A shown coaster view of the given size with the built-in default track.
struct RideScene {
    RideScene(int width, int height) : Placeholder(&Window) {
        Window.resize(width, height + 100);
        Placeholder.setGeometry(0, 0, width, height);
        Placeholder.hide();
        Coaster = std::make_unique<TCoaster>(&Placeholder);
        Window.show();
        QCoreApplication::processEvents();
        Coaster->SetTimeScale(3);
    }
    // Starts a run as the window's reset does: prepare, then draw the train, which arms the run.
    void Reset() {
        Coaster->ResetRun(5);
        Coaster->DrawCarts();
    }
    QWidget Window;
    QWidget Placeholder;
    std::unique_ptr<TCoaster> Coaster;
};

// A clock whose sleep returns at once.
struct NoSleep {
    NoSleep() { TClock::SetCurrent(&Clock); }
    ~NoSleep() { TClock::SetCurrent(nullptr); }
    TManualClock Clock;
};

void BM_ResetRun(benchmark::State& state) {
    RideScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        scene.Coaster->ResetRun(5);
}
BENCHMARK(BM_ResetRun)->Args({800, 305})->Args({1920, 800})->Unit(benchmark::kMicrosecond);

// One step of the default track's ride, over the whole ride: a run that ends starts again.
void BM_MoveCart(benchmark::State& state) {
    NoSleep noSleep;
    RideScene scene(800, 305);
    scene.Reset();
    for (auto _ : state) {
        if (!scene.Coaster->MoveCart()) {
            state.PauseTiming();
            scene.Reset();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MoveCart)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's main does: every large image in a mapping of its own.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
