#include "analysis/OnsetFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// One second-order section, transposed direct form II, with a DC gain of 1.
struct TBiquad {
    double B0, B1, B2, A1, A2;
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

// A Butterworth low-pass section of quality q by the bilinear transform, prewarped at the cut-off.
TBiquad LowPassSection(double cutoff, double sampleRate, double q) {
    const double k = std::tan(std::numbers::pi * cutoff / sampleRate);
    const double norm = 1 / (1 + k / q + k * k);
    const double b0 = k * k * norm;
    return {b0, 2 * b0, b0, 2 * (k * k - 1) * norm, (1 - k / q + k * k) * norm};
}

} // namespace

double OnsetCutoff(double sampleRate) {
    return std::min(OnsetCutoffHz, sampleRate / SamplesPerCutoffPeriod);
}

std::vector<double> LowPass(std::span<const double> samples, double sampleRate) {
    std::vector<double> filtered(samples.begin(), samples.end());
    if (samples.empty() || !(sampleRate > 0)) return filtered;
    const double cutoff = OnsetCutoff(sampleRate);
    // The poles of a 4-pole Butterworth filter pair up into sections of these qualities.
    TBiquad sections[] = {LowPassSection(cutoff, sampleRate, 1 / (2 * std::cos(std::numbers::pi / 8))),
                          LowPassSection(cutoff, sampleRate, 1 / (2 * std::cos(3 * std::numbers::pi / 8)))};
    for (TBiquad& section : sections)
        section.SettleOn(samples.front());
    for (double& x : filtered)
        for (TBiquad& section : sections)
            x = section.Filter(x);
    return filtered;
}
