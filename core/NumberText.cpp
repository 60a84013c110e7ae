/*
 * Turns numbers into text and text into numbers independently of the C locale; the decimal
 * separator is whatever the caller passes. Output takes one path: ToDigits rounds the value to a
 * sign, 15 digits and an exponent, and the formatters then work on those characters, so no binary
 * arithmetic follows the first rounding. FormatFixed hands values too large for 15 integer digits
 * to FormatGeneral. In the other direction ParseFloat checks the text character by character and
 * rebuilds it in the form from_chars accepts, and a text that fails comes back as an empty
 * optional.
 */
#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace numtext {
namespace {

constexpr int kSignificantDigits = 15;

// Decimal digits of |value| rounded to 15 significant digits: value = 0.d1d2...d15 * 10^exponent.
struct Digits {
    // Stays false for zero, so a negative zero loses its sign here.
    bool negative = false;
    std::string digits; // exactly 15 characters, or empty for zero
    int exponent = 0;
};

// The value must be finite: the text of an infinity or a NaN has no 'e' for the loop below to stop
// at, so both formatters deal with those first. 18.85 is written as 1.88500000000000e+01 and gives
// the digits 188500000000000 with exponent 2.
Digits ToDigits(long double value) {
    Digits d;
    if (value == 0)
        return d;
    // to_chars ignores the C locale, which Qt sets to the user's (a decimal comma in Russian).
    char buffer[64];
    // One digit stands before the point, hence a precision of one less than the significant
    // digits. The last byte of the buffer is held back for the terminator that atoi needs.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, value,
                                       std::chars_format::scientific, kSignificantDigits - 1);
    *written.ptr = '\0';
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            d.digits += *p;
    }
    // The written exponent belongs to d1.d2..., while Digits puts the point before d1, so it is
    // one higher.
    d.exponent = std::atoi(p + 1) + 1;
    return d;
}

// Rounds a digit string (implied point after `integerDigits` digits) half away from zero,
// keeping `decimals` digits after the point. Returns the integer and fraction parts.
void RoundDigits(const Digits& d, int decimals, std::string& integerPart, std::string& fraction) {
    // Lay the digits out with leading zeros so that the point is inside the string.
    std::string all = d.digits;
    int pointPos = d.exponent; // digits before the point
    if (pointPos <= 0) {
        // 0.05 has exponent -1 and gets two zeros in front, "005...", with the point after the
        // first of them.
        all.insert(0, static_cast<std::size_t>(1 - pointPos), '0');
        pointPos = 1;
    }
    const std::size_t keep = static_cast<std::size_t>(pointPos + decimals);
    if (all.size() < keep)
        all.append(keep - all.size(), '0');
    // Looks at the first dropped digit alone, before resize removes it. As the digits are already
    // rounded to 15 places, 1.005, which is slightly less in binary, still has a '5' here and
    // becomes 1.01 with two decimals.
    const bool roundUp = all.size() > keep && all[keep] >= '5';
    all.resize(keep);
    if (roundUp) {
        // Carries leftwards through the nines. 9.996 with two decimals keeps "999", which turns
        // into "000" with i at -1; the '1' put in front then makes it "1000" and moves the point,
        // giving 10.00.
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (all[static_cast<std::size_t>(i)] == '9') {
                all[static_cast<std::size_t>(i)] = '0';
            } else {
                ++all[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            all.insert(0, 1, '1');
            ++pointPos;
        }
    }
    integerPart = all.substr(0, static_cast<std::size_t>(pointPos));
    fraction = all.substr(static_cast<std::size_t>(pointPos));
    const auto firstNonZero = integerPart.find_first_not_of('0');
    // Drops the padding zeros but leaves one "0" when the integer part is nothing else.
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
}

// True for an empty string as well, which is the fraction when no decimals are asked for.
bool AllZero(const std::string& s) {
    return s.find_first_not_of('0') == std::string::npos;
}

// Removes the space character only; a tab stays in the text and makes the parsers refuse it.
std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string FormatFixed(long double value, int decimals, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    const Digits d = ToDigits(value);
    // 999999999999999 has exponent 15 and stays fixed; 1e15 has 16 and would need digits beyond
    // the 15 that are known.
    if (d.exponent > kSignificantDigits)
        return FormatGeneral(value, decimalSeparator);
    // These starting values are the answer for zero, whose digit string is empty and skips
    // RoundDigits.
    std::string integerPart = "0";
    std::string fraction(static_cast<std::size_t>(decimals), '0');
    if (!d.digits.empty())
        RoundDigits(d, decimals, integerPart, fraction);
    std::string out;
    // The sign is decided after rounding: -0.0004 with three decimals shows as "0,000", without a
    // minus.
    if (d.negative && !(integerPart == "0" && AllZero(fraction)))
        out += '-';
    out += integerPart;
    if (decimals > 0) {
        out += decimalSeparator;
        out += fraction;
    }
    return out;
}

std::string FormatFixedTrimmed(long double value, int decimals, char decimalSeparator) {
    std::string shown = FormatFixed(value, decimals, decimalSeparator);
    // The general form of a huge value has an exponent, whose zeros are digits.
    if (decimals <= 0 || shown.find(decimalSeparator) == std::string::npos ||
        shown.find('E') != std::string::npos)
        return shown;
    // Stops at the separator at the latest, since the test above has made sure there is one; zeros
    // of the integer part are therefore out of reach.
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == decimalSeparator)
        shown.pop_back();
    return shown;
}

std::string FormatGeneral(long double value, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    const Digits d = ToDigits(value);
    if (d.digits.empty())
        return "0";
    std::string digits = d.digits;
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    std::string out = d.negative ? "-" : "";
    // Plain notation covers 0.00001 up to 15 integer digits: 0.00002 is "0,00002", while 0.000002
    // is "2E-6".
    const bool fixed = d.exponent <= kSignificantDigits && std::fabs(value) >= 0.00001L;
    if (fixed) {
        if (d.exponent <= 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-d.exponent), '0');
            out += digits;
        } else if (static_cast<int>(digits.size()) <= d.exponent) {
            out += digits;
            // Puts back the integer zeros trimmed above: 2000 has the digit "2" and exponent 4, so
            // three zeros follow.
            out.append(static_cast<std::size_t>(d.exponent) - digits.size(), '0');
        } else {
            out += digits.substr(0, static_cast<std::size_t>(d.exponent));
            out += decimalSeparator;
            out += digits.substr(static_cast<std::size_t>(d.exponent));
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += decimalSeparator;
        out += digits.substr(1);
    }
    // The mantissa is written with one digit before the separator, so the exponent drops by one
    // again.
    const int exponent = d.exponent - 1;
    out += exponent < 0 ? "E-" : "E+";
    out += std::to_string(std::abs(exponent));
    return out;
}

std::optional<long double> ParseAnySeparator(std::string_view text) {
    std::string withPoint(text);
    // A text with both signs, such as "1,234.5", ends up with two points and is refused; "1,234"
    // alone reads as 1.234.
    std::replace(withPoint.begin(), withPoint.end(), ',', '.');
    return ParseFloat(withPoint, '.');
}

std::optional<long double> ParseFloat(std::string_view text, char decimalSeparator) {
    text = TrimSpaces(text);
    const std::size_t end = text.size();
    std::string plain;
    bool digitsSeen = false;
    bool separatorSeen = false;
    std::size_t i = 0;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        plain += text[i++];
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            digitsSeen = true;
        } else if (c == decimalSeparator && !separatorSeen) {
            plain += '.';
            separatorSeen = true;
        } else {
            break;
        }
    }
    // Refuses an empty text, a lone sign and a lone separator, and so ensures that `plain` is not
    // empty when front() is called below.
    if (!digitsSeen)
        return std::nullopt;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        bool exponentDigits = false;
        for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) {
            plain += text[i];
            exponentDigits = true;
        }
        if (!exponentDigits)
            return std::nullopt;
    }
    // Anything left over refuses the whole text, so "12 mm" and "1 000" give nothing.
    if (i != end)
        return std::nullopt;
    // from_chars ignores the C locale, unlike strtold.
    long double value = 0;
    // from_chars takes a leading minus but not a leading plus, so the plus is stepped over. A
    // number beyond the range of long double fails in the check that follows.
    const auto parsed = std::from_chars(plain.data() + (plain.front() == '+' ? 1 : 0),
                                        plain.data() + plain.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    text = TrimSpaces(text);
    std::size_t begin = 0;
    const std::size_t end = text.size();
    if (begin == end)
        return std::nullopt;
    bool negative = false;
    if (text[begin] == '+' || text[begin] == '-') {
        negative = text[begin] == '-';
        ++begin;
    }
    if (begin == end)
        return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so `value` cannot outgrow 64 bits however long the text is.
        // The limit is one above the largest positive result to let -2147483648 through; the same
        // number without the minus is refused after the loop.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace numtext
