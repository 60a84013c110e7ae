#pragma once
// Number texts as the program shows, writes and reads them: the decimal separator comes
// from the caller's locale (system locale in the program), there is no digit grouping,
// and values are first rounded to 15 significant digits, as the classic program's
// float-to-text routines do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numtext {

// Fixed notation with `decimals` digits after the separator ("18,850").
// Magnitudes of 1e15 and above fall back to the general form.
std::string FormatFixed(long double value, int decimals, char decimalSeparator);

// Fixed notation without the zeros at its end: 2400.0 shows as "2400", 2395.20 as "2395,2".
std::string FormatFixedTrimmed(long double value, int decimals, char decimalSeparator);

// Shortest form with at most 15 significant digits: "2000", "0,5", "1E-6".
std::string FormatGeneral(long double value, char decimalSeparator);

// Text to number with the given separator: optional spaces around, optional sign, digits
// with at most one separator, optional exponent. Anything else gives nothing.
std::optional<long double> ParseFloat(std::string_view text, char decimalSeparator);

// The same for a text typed or pasted from anywhere: a decimal comma or point, whichever the
// text has (measured points, tolerances, values a user gives).
std::optional<long double> ParseAnySeparator(std::string_view text);

// Whole number in decimal (optional sign, optional spaces around); nothing when the text
// is not one or does not fit in 32 bits.
std::optional<std::int32_t> ParseInt(std::string_view text);

} // namespace numtext
