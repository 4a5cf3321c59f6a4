#pragma once
// The model's conversions: a double into an int32 or a single that never is undefined, halves to even.
#include <cmath>
#include <cstdint>

// A whole number beyond the int32 range saturates at its limits and NaN gives 0, where a plain
// conversion would be undefined: values read from files or typed in must not take the program down.
inline int32_t SaturatedInt32(double x) {
    if (!(x > -2147483648.0)) return x != x ? 0 : INT32_MIN;
    if (!(x < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(x);
}
// A double as a single, beyond its range infinite, where a plain conversion would be undefined.
inline float SaturatedSingle(double x) {
    constexpr double Max = 3.4028234663852886e38;
    if (x > Max) return HUGE_VALF;
    if (x < -Max) return -HUGE_VALF;
    return static_cast<float>(x);
}
// Nearest integer, halves to the even one (the default rounding mode).
inline int32_t RoundHalfEven(double x) {
    return SaturatedInt32(std::nearbyint(x));
}
// Toward zero.
inline int32_t Trunc(double x) {
    return SaturatedInt32(x);
}
