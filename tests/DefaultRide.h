#pragma once
// The built-in default track ridden to its end in an 800 x 305 view at time scale 3: steps of 0.07 s with
// a stored step delay of 23 ms. The figures were worked out by an independent model of the ride; every
// test of the whole default ride checks against them.
#include <cmath>
#include <cstdint>

namespace DefaultRide {
constexpr int Steps = 655;
constexpr int StepDelayMs = 23;
constexpr double RunTime = 45.85; // seconds
constexpr double EndX = 937.07;   // world units: resting in the run-out
// The extremes as the window keeps them: off the chain lift and short of the run-out.
constexpr double GMax = 5.15;
constexpr double FlyMax = 1.39; // pixels
// The real time consecutive steps take on the manual clock: each ends 70/3 ms after the one before.
inline int64_t StepsSleep(int steps) {
    return std::llround(steps * (static_cast<double>(0.07f) / 3 * 1000));
}
} // namespace DefaultRide
