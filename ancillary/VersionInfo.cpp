/*
 * Prepares version and date texts for display. BuildDateText cuts the compile date into month
 * name, day and year, and falls back to the input when a number cannot be read; the calendar check
 * just chooses how the year is padded and does not reject a date.
 */
#include "ancillary/VersionInfo.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<int> ParseInteger(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number: "5a" or a leading space gives nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsValidDate(int year, int month, int day) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // The condition adds 1 as a bool: February 2024 gets 29 days, February 1900 stays at 28.
    const int days = kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && IsLeapYear(year));
    return day <= days;
}

} // namespace

std::string ShortenFileVersion(std::string_view fileVersion) {
    std::string text(fileVersion);
    for (int i = 0; i < 2; ++i) {
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
            text.resize(text.size() - 2);
    }
    return text;
}

std::string GetVersionText() {
    return ShortenFileVersion(LIVEX_FILE_VERSION);
}

std::string BuildDateText(std::string_view compileDate) {
    int month = 1;
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        if (compileDate.substr(0, 3) == kMonthNames[i]) {
            month = static_cast<int>(i) + 1;
            break;
        }
    }
    // "Nov  5 2021" leaves " 5 2021", trimmed to "5 2021", which gives 05.11.2021. A text of four
    // characters or fewer gives an empty rest and so comes back unchanged.
    const std::string_view rest = Trimmed(compileDate.size() > 4 ? compileDate.substr(4) : "");
    const auto space = rest.find(' ');
    const auto day = ParseInteger(rest.substr(0, space));
    const auto year =
        ParseInteger(space == std::string_view::npos ? std::string_view() : rest.substr(space + 1));
    if (!day || !year)
        return std::string(compileDate);

    // The longest result is two ints of 11 characters, a two-digit month, two dots and the end
    // zero: 27.
    char text[40];
    if (IsValidDate(*year, month, *day))
        std::snprintf(text, sizeof(text), "%02d.%02d.%04d", *day, month, *year);
    else
        std::snprintf(text, sizeof(text), "%02d.%02d.%d", *day, month, *year);
    return text;
}
