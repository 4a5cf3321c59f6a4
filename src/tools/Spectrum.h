#pragma once
// The spectrum of a clip: the sound generator weighs its clips' loudness with it, and the clips' tests
// measure them with it.
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>
#include <vector>

// In place, radix 2: the size is a power of two. Backwards, it is the inverse but for a factor of the size.
inline void Fft(std::vector<std::complex<double>>& x, bool backwards = false) {
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    const double pi = std::numbers::pi;
    for (size_t half = 1; half < n; half <<= 1) {
        const std::complex<double> turn = std::polar(1.0, (backwards ? pi : -pi) / static_cast<double>(half));
        for (size_t start = 0; start < n; start += 2 * half) {
            std::complex<double> w = 1;
            for (size_t k = start; k < start + half; ++k, w *= turn) {
                const std::complex<double> odd = w * x[k + half];
                x[k + half] = x[k] - odd;
                x[k] += odd;
            }
        }
    }
}

// The ear's sensitivity: the A-weighting curve's gain at a frequency, one at 1 kHz.
inline double AWeighting(double hz) {
    const double f2 = hz * hz, p1 = 20.6 * 20.6, p2 = 107.7 * 107.7, p3 = 737.9 * 737.9,
                 p4 = 12194.0 * 12194.0;
    return 1.2589 * p4 * f2 * f2 / ((f2 + p1) * std::sqrt((f2 + p2) * (f2 + p3)) * (f2 + p4));
}
