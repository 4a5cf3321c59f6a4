#pragma once
// Rounding, number formatting and parsing with the user's regional separators.
#include <QString>
#include <cmath>
#include <cstdint>

// Nearest integer, halves to the even one (the default rounding mode).
inline int32_t RoundHalfEven(double x) { return static_cast<int32_t>(std::nearbyint(x)); }
// Toward zero.
inline int32_t Trunc(double x) { return static_cast<int32_t>(x); }

// "%W.Dn": D decimals, thousands separators, right-aligned in at least W characters.
QString FormatN(double value, int width, int decimals);
// "%W.Df": D decimals, no thousands separators, right-aligned in at least W characters.
QString FormatF(double value, int width, int decimals);
// "%Wd".
QString FormatD(int64_t value, int width);

// The text as a number in the user's format (surrounding blanks allowed);
// throws EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const QString& text);
// The decimal separator of the user's number format.
QChar DecimalSeparator();
