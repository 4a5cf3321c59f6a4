#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {
using Steady = std::chrono::steady_clock;
}

void TRealClock::Sleep(int32_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TRealClock::SleepUntil(int64_t count) {
    std::this_thread::sleep_until(Steady::time_point(std::chrono::nanoseconds(count)));
}

int64_t TRealClock::PerformanceCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}

int64_t TRealClock::PerformanceFrequency() {
    return 1'000'000'000;
}

void TStepPacer::Pace(TClock& clock, int64_t start, double intervalSeconds) {
    const double interval = intervalSeconds * static_cast<double>(clock.PerformanceFrequency());
    const auto deadline = [&] {
        return FFirstStart + std::llround(static_cast<double>(FSteps + 1) * interval);
    };
    // A step that follows its predecessor begins at that one's deadline or soon after it: a slow redraw
    // of the ride charts at event processing is made up for by the steps after it. A longer stall (a
    // dialog, a window moved) starts the count again, so that the train never rushes to catch up.
    const int64_t due = deadline();
    const int64_t catchUp =
        std::max(std::llround(interval), std::llround(CatchUpSeconds * clock.PerformanceFrequency()));
    if (interval != FInterval || start < due || start > due + catchUp) {
        FInterval = interval;
        FFirstStart = start;
        FSteps = 0;
    } else {
        ++FSteps;
    }
    clock.SleepUntil(deadline());
}

void TStepPacer::PaceRideStep(TClock& clock, int64_t start, float timeStep, float timeScale) {
    constexpr double MaxStepDelaySeconds = 1;
    const double interval = static_cast<double>(timeStep) / timeScale;
    if (interval <= MaxStepDelaySeconds)
        Pace(clock, start, interval);
    else
        clock.Sleep(1);
}
