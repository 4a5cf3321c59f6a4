// The precise ride's cost per reported step at the default step, on the built-in track and the loop.
#include "precise/PreciseFixtures.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
// Steps whole rides over and over, counting each reported step.
void RideSteps(benchmark::State& state, const std::vector<precise::TVec>& points) {
    const precise::TPreciseTrack track(points);
    const precise::TPreciseParams params = DefaultParams();
    auto ride = std::make_unique<precise::TPreciseRide>(track, params);
    for (auto _ : state) {
        if (!ride->Step()) {
            state.PauseTiming();
            ride = std::make_unique<precise::TPreciseRide>(track, params);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(ride->Report());
    }
}

void BM_PreciseStepBuiltIn(benchmark::State& state) {
    RideSteps(state, BuiltInPoints());
}
void BM_PreciseStepLoop(benchmark::State& state) {
    RideSteps(state, LoopPoints());
}
void BM_PreciseStepCamelback(benchmark::State& state) {
    RideSteps(state, CamelbackPoints());
}
} // namespace

BENCHMARK(BM_PreciseStepBuiltIn);
BENCHMARK(BM_PreciseStepLoop);
BENCHMARK(BM_PreciseStepCamelback);
BENCHMARK_MAIN();
