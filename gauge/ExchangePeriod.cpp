#include "gauge/ExchangePeriod.h"

#include "core/NumberText.h"
#include "core/Rs.h"

#include <cmath>

namespace gauge {

std::int64_t SettingsTimeInterval(std::int64_t timeIntervalMs, std::int64_t defaultMs) {
    const bool taken = timeIntervalMs >= static_cast<std::int64_t>(kShortestPeriodSeconds * 1000) &&
                       timeIntervalMs <= static_cast<std::int64_t>(kLongestPeriodSeconds * 1000);
    return taken ? timeIntervalMs : defaultMs;
}

float PeriodSeconds(std::int64_t timeIntervalMs) {
    return static_cast<float>(timeIntervalMs / 100) * 0.1f;
}

std::string PeriodText(std::int64_t timeIntervalMs, char decimalSeparator) {
    return numtext::FormatFixed(PeriodSeconds(timeIntervalMs), 1, decimalSeparator);
}

PeriodEntry EnterPeriod(std::string_view text, std::int64_t timeIntervalMs, char decimalSeparator) {
    const auto parsed = numtext::ParseFloat(text, decimalSeparator);
    // The entry is held as a single, as the setting always was: 2.3 becomes 2.2999999523.
    const float seconds = parsed ? static_cast<float>(*parsed) : NAN;
    if (!(seconds >= kShortestPeriodSeconds && seconds <= kLongestPeriodSeconds)) {
        return {timeIntervalMs, rs::Text(rs::Id::NumberInvalid)};
    }
    // Times ten in extended precision, so the single just below 2.3 gives 22 tenths.
    const auto tenths = static_cast<std::int64_t>(std::trunc(seconds * 10.0L));
    return {tenths * 100, std::nullopt};
}

} // namespace gauge
