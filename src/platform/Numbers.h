#pragma once
// Number formatting and parsing with the user's regional separators.
#include "sim/Rounding.h"

#include <QString>

class QLocale;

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
