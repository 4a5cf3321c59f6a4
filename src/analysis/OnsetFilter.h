#pragma once
// The low-pass filter that ride acceleration measurements are passed through before their onset (the
// rate of change of G) is read: a 4-pole Butterworth low-pass, single pass, with a corner frequency
// of 5 Hz. A ride sampled too coarsely for 5 Hz (the default 10 steps per second) is filtered at a
// quarter of its step rate instead, so that one step's jitter, at half the step rate, is removed.
#include <span>
#include <vector>

constexpr double OnsetCutoffHz = 5;

// The corner frequency used for samples taken at this rate (per second).
double OnsetCutoff(double sampleRate);

// The samples, taken at the given rate, filtered; the filter starts at rest on the first sample, so a
// ride that starts at 1 g shows no jolt at its start.
std::vector<double> LowPass(std::span<const double> samples, double sampleRate);
