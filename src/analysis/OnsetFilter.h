#pragma once
// The low-pass filter that ride acceleration measurements are passed through before their onset (the
// rate of change of G) is read: a 4-pole Butterworth low-pass, single pass, with a corner frequency
// of 5 Hz. A ride sampled too coarsely for 5 Hz (the default step of 0.07 s) is filtered at a
// quarter of its step rate instead, so that one step's jitter, at half the step rate, is removed.
#include <span>
#include <vector>

constexpr double OnsetCutoffHz = 5;
// The corner lies at the sample rate divided by this where that is below OnsetCutoffHz.
constexpr double SamplesPerCutoffPeriod = 4;
// The longest time step whose samples are filtered at OnsetCutoffHz.
constexpr double OnsetLongestStep = 1 / (SamplesPerCutoffPeriod * OnsetCutoffHz);

// The corner frequency used for samples taken at this rate (per second).
double OnsetCutoff(double sampleRate);

// One second-order section, transposed direct form II, with a DC gain of 1.
struct TOnsetSection {
    double B0 = 0, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    double S1 = 0, S2 = 0;

    void SettleOn(double x) {
        S2 = (B2 - A2) * x;
        S1 = (B1 - A1) * x + S2;
    }
    double Filter(double x) {
        const double y = B0 * x + S1;
        S1 = B1 * x - A1 * y + S2;
        S2 = B2 * x - A2 * y;
        return y;
    }
};

// The filter fed one sample at a time, taken at the given rate; it starts at rest on the first sample,
// so a ride that starts at 1 g shows no jolt at its start. Without a rate it passes the samples as
// they are.
class TOnsetLowPass {
  public:
    TOnsetLowPass(double sampleRate, double first);
    double Filter(double x);

  private:
    bool FPasses;
    TOnsetSection FSections[2];
};

// The samples, taken at the given rate, filtered as TOnsetLowPass filters them.
std::vector<double> LowPass(std::span<const double> samples, double sampleRate);
