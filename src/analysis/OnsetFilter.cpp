#include "analysis/OnsetFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A Butterworth low-pass section of quality q by the bilinear transform, prewarped at the cut-off.
TOnsetSection LowPassSection(double cutoff, double sampleRate, double q) {
    const double k = std::tan(std::numbers::pi * cutoff / sampleRate);
    const double norm = 1 / (1 + k / q + k * k);
    const double b0 = k * k * norm;
    return {b0, 2 * b0, b0, 2 * (k * k - 1) * norm, (1 - k / q + k * k) * norm};
}

} // namespace

double OnsetCutoff(double sampleRate) {
    return std::min(OnsetCutoffHz, sampleRate / SamplesPerCutoffPeriod);
}

TOnsetLowPass::TOnsetLowPass(double sampleRate, double first) : FPasses(!(sampleRate > 0)) {
    if (FPasses) return;
    const double cutoff = OnsetCutoff(sampleRate);
    // The poles of a 4-pole Butterworth filter pair up into sections of these qualities.
    FSections[0] = LowPassSection(cutoff, sampleRate, 1 / (2 * std::cos(std::numbers::pi / 8)));
    FSections[1] = LowPassSection(cutoff, sampleRate, 1 / (2 * std::cos(3 * std::numbers::pi / 8)));
    for (TOnsetSection& section : FSections)
        section.SettleOn(first);
}

double TOnsetLowPass::Filter(double x) {
    if (FPasses) return x;
    for (TOnsetSection& section : FSections)
        x = section.Filter(x);
    return x;
}

std::vector<double> LowPass(std::span<const double> samples, double sampleRate) {
    std::vector<double> filtered(samples.begin(), samples.end());
    if (samples.empty()) return filtered;
    TOnsetLowPass filter(sampleRate, samples.front());
    for (double& x : filtered)
        x = filter.Filter(x);
    return filtered;
}
