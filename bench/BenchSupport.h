#pragma once
// What the benchmark programs share: their main, a clock that does not sleep, a shown coaster view, the
// shown window and the hidden one the runner builds, the run loop's steps, the ride runner as a process
// and set-up work kept out of the timing.
#include "CoasterHost.h"
#include "app/U_Zephyrant6.h"
#include "platform/Clock.h"
#include "ui_U_Zephyrant6.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// A manual clock installed for its lifetime: every sleep returns at once.
struct InstantClock {
    InstantClock() { TClock::SetCurrent(&Clock); }
    ~InstantClock() { TClock::SetCurrent(nullptr); }
    InstantClock(const InstantClock&) = delete;
    InstantClock& operator=(const InstantClock&) = delete;
    TManualClock Clock;
};

// Shows the window and waits until it is on the screen (five seconds at the most), so that a flush
// reaches it as it does in the program.
inline void ShowExposed(QWidget& window) {
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.windowHandle()->isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
}

// A shown coaster view of the given size with the built-in track, reset for a run.
struct ShownCoaster : CoasterHost {
    ShownCoaster(int width, int height) : CoasterHost(width, height) {
        ShowExposed(Parent);
        Coaster->ResetRun(5);
        QCoreApplication::processEvents();
    }
    // The view of the size in the benchmark's arguments (see ViewSizes).
    explicit ShownCoaster(const benchmark::State& state)
        : ShownCoaster(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))) {}
};

// The real window at its designed size, shown and started up with the built-in default track; the
// start-up ride runs on a manual clock, so that it takes no real time.
struct ShownForm {
    ShownForm() {
        Form.TrackDir = "/nonexistent/";
        ShowExposed(Form);
        InstantClock instant;
        Form.FormActivate();
    }
    TForm1 Form{TStartMode::Manual};
};

// Runs the ride runner built beside the benchmarks with Arguments once per iteration, its rows going to
// /dev/null; a run that does not end with status 0 ends the benchmark with Failure.
inline void TimeRunner(benchmark::State& state, QList<QByteArray> arguments, const char* failure) {
    arguments.prepend((QCoreApplication::applicationDirPath() + "/zephyrant-ride").toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& arg : arguments)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || status != 0) {
            state.SkipWithError(failure);
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// The small designed view and a large one, as the arguments width and height.
inline void ViewSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "height"})->Args({800, 305})->Args({1920, 800})->Unit(benchmark::kMicrosecond);
}

// Set-up work between timed iterations, such as starting an ended ride again.
template <class Work> void Untimed(benchmark::State& state, Work work) {
    state.PauseTiming();
    work();
    state.ResumeTiming();
}

// Steps as the run loop takes them (the motion step with its drawing, then the reports, and the window's
// pending events after every tenth step), with the pacing sleep on a manual clock that returns at once.
// An ended ride is reset outside the timing.
inline void TimeSteps(benchmark::State& state, TForm1& form) {
    int64_t n = 0;
    for (auto _ : state) {
        if (!form.Coaster->Running) Untimed(state, [&] { form.ResetBtnClick(); });
        form.StepBtnClick();
        if (++n % 10 == 0) QCoreApplication::processEvents();
    }
}

enum class BenchPlatform { Offscreen, DisplayWhenThere };

// A benchmark program's main. The Qt platform is the one chosen in QT_QPA_PLATFORM, otherwise the
// offscreen one (or the display's, where asked and there is one). Allocation is set up as the program's
// main does: every large image in a mapping of its own.
inline int RunBenchmarks(int argc, char** argv, BenchPlatform platform = BenchPlatform::Offscreen) {
    const bool display =
        platform == BenchPlatform::DisplayWhenThere && !qEnvironmentVariableIsEmpty("DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !display) qputenv("QT_QPA_PLATFORM", "offscreen");
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
