// The main window's cost per step, and the run loop's real time per step against its pacing.
//   bench_app                                  both, on the offscreen platform when there is no display
//   xvfb-run -a bench_app                      the same in a real X window
#include "BenchSupport.h"
#include "app/U_Zephyrant6.h"
#include "platform/Numbers.h"
#include "ui_U_Zephyrant6.h"

#include <QTimer>

namespace {

void BM_Step(benchmark::State& state) {
    ShownForm shown;
    InstantClock instant;
    TimeSteps(state, shown.Form);
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

// The same with "Post detail data below" checked and the "Debug" page shown, the grid already holding
// the given number of rows: a step should cost the same whatever the grid holds.
void BM_StepWithDetailRows(benchmark::State& state) {
    ShownForm shown;
    TForm1& form = shown.Form;
    InstantClock instant;
    form.ui->DebugBox->setChecked(true);
    form.ui->PageControl->setCurrentWidget(form.ui->DebugPage);
    while (form.StepCount < state.range(0)) {
        if (!form.Coaster->Running) form.ResetBtnClick();
        form.StepBtnClick();
        if (form.StepCount % 1000 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    TimeSteps(state, form);
}
BENCHMARK(BM_StepWithDetailRows)
    ->ArgName("rows")
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// A real-time ride of about three seconds, paused from the message processing: the loop-time label's
// average less the step's real duration (TimeStep / TimeScale) is what the loop and the drawing add to
// the pacing; with the ride charts open (1) or not (0).
void BM_LoopTimeOverPacing(benchmark::State& state) {
    ShownForm shown;
    TForm1& form = shown.Form;
    if (state.range(0)) form.RideChartsClick();
    double average = 0;
    for (auto _ : state) {
        form.ResetBtnClick();
        QTimer::singleShot(3000, [&form] { form.StopBtnClick(); });
        form.StartBtnClick();
        const QString label = form.ui->LoopTimeLbl->text();
        average = StrToFloat(label.section(':', 1).remove("milliseconds"));
        state.SetIterationTime(average / 1000);
    }
    state.counters["avg_loop_ms"] = average;
    const TCoaster& c = *form.Coaster;
    state.counters["over_pacing_ms"] = average - static_cast<double>(c.TimeStep) / c.TimeScale * 1000;
}
BENCHMARK(BM_LoopTimeOverPacing)
    ->ArgName("charts")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, BenchPlatform::DisplayWhenThere);
}
