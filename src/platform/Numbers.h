#pragma once
// Rounding, number formatting and parsing with the user's regional separators.
#include <QString>

class QLocale;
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

// "%W.Dn": D decimals, thousands separators, right-aligned in at least W characters; in the user's
// format, or in the given locale's where many numbers are formatted at once.
QString FormatN(double value, int width, int decimals);
QString FormatN(const QLocale& locale, double value, int width, int decimals);
// "%W.Df": D decimals, no thousands separators, right-aligned in at least W characters.
QString FormatF(double value, int width, int decimals);
// "%Wd".
QString FormatD(int64_t value, int width);

// The text as a number in the user's format (surrounding blanks allowed);
// throws EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const QString& text);
// The decimal separator of the user's number format.
QChar DecimalSeparator();
