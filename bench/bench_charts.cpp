// The ride charts: what an open charts window adds to a step, a redraw of a 100 000-step ride, and
// the opening of the window over such a ride.
//   bench_charts                     offscreen
//   xvfb-run -a bench_charts         in a real X window
#include "BenchSupport.h"
#include "app/U_Zephyrant6.h"
#include "charts/RideCharts.h"

namespace {

constexpr size_t LongRide = 100000;

// The built-in ride repeated, time going on, up to Rows rows.
void RecordLongRide(TForm1& form, size_t rows) {
    const std::vector<TRunReport> ride = form.Ride.Rows();
    std::vector<TReplayStep> steps;
    for (size_t i = 0; i < ride.size(); ++i)
        steps.push_back(form.Ride.Step(i));
    const TRideFrame frame = form.Ride.Frame();
    form.Ride.Clear(frame);
    const float length = ride.back().RunTime + 0.07f;
    for (size_t i = 0; i < rows; ++i) {
        TRunReport row = ride[i % ride.size()];
        row.RunTime += length * static_cast<float>(i / ride.size());
        form.Ride.Append(row, steps[i % ride.size()]);
    }
}

// One step as the run loop takes it, with the charts window open (1) or not (0): the step records its
// row either way, and only the event processing redraws.
void BM_Step(benchmark::State& state) {
    ShownForm shown;
    TForm1& form = shown.Form;
    if (state.range(0)) form.RideChartsClick();
    InstantClock instant;
    for (auto _ : state) {
        if (!form.Coaster->Running) Untimed(state, [&] { form.ResetBtnClick(); });
        form.StepBtnClick();
    }
}
BENCHMARK(BM_Step)->ArgName("charts")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The run loop's steps with its event processing after every tenth, on a clock that does not sleep,
// so that the charts redraw (at most every 34 ms) shares its cost over many more steps than in a paced
// ride: what a step costs at the most with the window open (1) or not (0).
void BM_LoopStep(benchmark::State& state) {
    ShownForm shown;
    TForm1& form = shown.Form;
    if (state.range(0)) form.RideChartsClick();
    InstantClock instant;
    TimeSteps(state, form);
}
BENCHMARK(BM_LoopStep)->ArgName("charts")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A redraw of every plot and the energy panel for a ride of 100 000 steps, the window at 1920 x 1080:
// with nothing changed (0), the ride grown by a step (1), as during a ride, or every value new (2): the
// mass of the carts changed, which weighs the energy anew and decimates every column again.
void BM_Redraw100k(benchmark::State& state) {
    ShownForm shown;
    TForm1& form = shown.Form;
    RecordLongRide(form, LongRide);
    form.RideChartsClick();
    TRideCharts& charts = *form.Charts;
    charts.resize(1920, 1080);
    ShowExposed(charts);
    QCoreApplication::processEvents();
    TRunReport next = form.Ride.Rows().back();
    const TReplayStep step = form.Ride.Step(form.Ride.Rows().size() - 1);
    for (auto _ : state) {
        if (state.range(0) == 1) {
            next.RunTime += 0.07f;
            form.Ride.Append(next, step);
        }
        if (state.range(0) == 2) form.Coaster->Mass = form.Coaster->Mass == 1000 ? 1001 : 1000;
        charts.Refresh();
        charts.repaint();
    }
    state.counters["rows"] = static_cast<double>(form.Ride.Rows().size());
}
BENCHMARK(BM_Redraw100k)->ArgName("change")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// View > Ride charts over a ride of 100 000 steps: the window made, shown and painted.
void BM_Open100k(benchmark::State& state) {
    ShownForm shown;
    TForm1& form = shown.Form;
    RecordLongRide(form, LongRide);
    for (auto _ : state) {
        form.RideChartsClick();
        form.Charts->repaint();
        Untimed(state, [&] {
            delete form.Charts;
            form.Charts = nullptr;
        });
    }
}
BENCHMARK(BM_Open100k)->Unit(benchmark::kMillisecond);

} // namespace

// The window has no preferences here: the charts remember nothing.
int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv, BenchPlatform::DisplayWhenThere);
}
