// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbertext.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

namespace hx {

namespace {
QString stripTrailingZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Length of the leading number in text, 0 when there is none.
qsizetype leadingNumberLength(const QString& text, qsizetype start)
{
    qsizetype i = start;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++fraction;
        }
        if (fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    return digits > 0 ? i - start : 0;
}

qsizetype firstNonBlank(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    return i;
}
} // namespace

QString formatNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0.0)
        return QStringLiteral("0");
    // Decimals needed so the whole text carries 15 significant digits.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(14 - magnitude, 0, 40);
    QString text = stripTrailingZeros(QString::number(value, 'f', decimals));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

double leadingNumber(const QString& text)
{
    const qsizetype start = firstNonBlank(text);
    const qsizetype length = leadingNumberLength(text, start);
    if (length == 0)
        return 0.0;
    // The number is ASCII sign, digits and point by now: read it without the
    // locale machinery, which costs more than the rest of a coordinate read.
    QByteArray ascii = text.sliced(start, length).toLatin1();
    if (ascii.startsWith('+'))
        ascii.remove(0, 1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.cbegin(), ascii.cend(), value);
    return error == std::errc() && end == ascii.cend() ? value : 0.0;
}

std::string_view trimmedBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

double leadingNumberOf(const char* text, bool* isNumber)
{
    if (isNumber)
        *isNumber = false;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    const char* end = p;
    if (*p == '.') {
        const char* q = p + 1;
        while (*q >= '0' && *q <= '9')
            ++q;
        if (q > p + 1)
            end = q;
    }
    if (end == digits)
        return 0.0;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(digits, end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end)
        return 0.0;
    if (isNumber)
        *isNumber = true;
    return negative ? -value : value;
}

bool startsWithNumber(const QString& text)
{
    return leadingNumberLength(text, firstNonBlank(text)) > 0;
}

double roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even by default.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return rounded;
}

int roundToInt(double value)
{
    const double r = roundHalfEven(value);
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

} // namespace hx
