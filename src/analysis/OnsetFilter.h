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

// The samples, taken at the given rate, filtered; the filter starts at rest on the first sample, so a
// ride that starts at 1 g shows no jolt at its start.
std::vector<double> LowPass(std::span<const double> samples, double sampleRate);
