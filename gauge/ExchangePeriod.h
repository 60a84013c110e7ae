#pragma once
// The exchange period as the period dialog shows and takes it: the setting TIME_INTERVAL in
// milliseconds, shown in seconds with one decimal, entered in seconds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gauge {

// The period in seconds: whole tenths of the setting, as a single (7000 ms → 7.0).
float PeriodSeconds(std::int64_t timeIntervalMs);
// PeriodEdit's text: the seconds with one decimal and the locale's separator.
std::string PeriodText(std::int64_t timeIntervalMs, char decimalSeparator);

struct PeriodEntry {
    std::int64_t timeIntervalMs;        // the new setting (the old one when refused)
    std::optional<std::string> warning; // _STR_039 when the entry is refused
};

// The text entered in seconds becomes whole tenths of a second, truncated (2.3 → 2200 ms).
PeriodEntry EnterPeriod(std::string_view text, std::int64_t timeIntervalMs, char decimalSeparator);
// The same for seconds given as a number; none is a text that was no number.
PeriodEntry EnterPeriodSeconds(std::optional<long double> seconds, std::int64_t timeIntervalMs);

} // namespace gauge
