#include "platform/Numbers.h"

#include "files/Exceptions.h"

#include <QLocale>

namespace {
QString RightAligned(const QString& text, int width) {
    return text.rightJustified(width, ' ');
}
} // namespace

QString FormatN(double value, int width, int decimals) {
    return FormatN(QLocale(), value, width, decimals);
}

QString FormatN(const QLocale& locale, double value, int width, int decimals) {
    return RightAligned(locale.toString(value, 'f', decimals), width);
}

QString FormatF(double value, int width, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return RightAligned(locale.toString(value, 'f', decimals), width);
}

QString FormatD(int64_t value, int width) {
    return RightAligned(QString::number(value), width);
}

QChar DecimalSeparator() {
    return QLocale().decimalPoint().at(0);
}

double StrToFloat(const QString& text) {
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}
