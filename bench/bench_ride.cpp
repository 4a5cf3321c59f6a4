// The ride runner's speed: a whole ride of the built-in track by zephyrant-ride as a process of its own
// (within 100 ms is the aim), and the rows per second of its step loop alone: the window's Step and the
// report's values on a hidden window, without pacing.
#include "BenchSupport.h"
#include "app/RunReports.h"
#include "app/U_Zephyrant6.h"
#include "ui_U_Zephyrant6.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// The hidden window over a view of the designed size with the built-in track, as the runner builds it,
// and a clock whose sleeps return at once.
struct HiddenRide {
    HiddenRide() {
        Form.ui->Image1->resize(800, 305);
        Form.CreateCoaster();
        Form.ShowProperties();
    }
    InstantClock Clock;
    TForm1 Form{TStartMode::Manual};
};

void BM_StepLoop(benchmark::State& state) {
    HiddenRide ride;
    TForm1& form = ride.Form;
    int64_t rows = 0;
    for (auto _ : state) {
        Untimed(state, [&] { form.ResetBtnClick(); });
        while (form.Coaster->Running) {
            form.StepBtnClick();
            benchmark::DoNotOptimize(MakeRunReport(*form.Coaster));
            ++rows;
        }
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_StepLoop)->Unit(benchmark::kMillisecond);

// The runner is built beside the benchmarks; its rows go to /dev/null.
void BM_RideProcess(benchmark::State& state) {
    const QByteArray runner = (QCoreApplication::applicationDirPath() + "/zephyrant-ride").toLocal8Bit();
    char* argv[] = {const_cast<char*>(runner.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || status != 0) {
            state.SkipWithError("zephyrant-ride did not ride to the end");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_RideProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
