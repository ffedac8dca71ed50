// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string_view>

namespace hx {

// A number written into a document: "." as decimal point whatever the locale,
// up to 15 significant digits, no trailing zeros, no exponent, no grouping.
QString formatNumber(double value);

// The leading decimal number of a text (optional sign, digits, optional "."
// and digits); 0 when the text does not start with one. "0M" reads as 0.
double leadingNumber(const QString& text);
// The same for an attribute value as the document holds it (UTF-8), without
// making a string of it: for passes over every object of a file.
double leadingNumberOf(const char* text, bool* isNumber = nullptr);
// Whether the text starts with such a number at all.
bool startsWithNumber(const QString& text);

// The text without the blanks and tabs around it, as the compiler reads an
// attribute's number or name.
std::string_view trimmedBlanks(std::string_view text);

// Nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value);
int roundToInt(double value);

} // namespace hx
