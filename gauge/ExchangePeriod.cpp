#include "gauge/ExchangePeriod.h"

#include "core/NumberText.h"
#include "core/Rs.h"
#include "platform/Settings.h"

#include <cmath>

namespace gauge {

namespace {

// The range of periods the setting takes; any other entry leaves the period as it was.
constexpr float kShortestPeriodSeconds =
    static_cast<float>(Settings::kShortestExchangePeriodMs) / 1000.0f;
constexpr float kLongestPeriodSeconds =
    static_cast<float>(Settings::kLongestExchangePeriodMs) / 1000.0f;

} // namespace

float PeriodSeconds(std::int64_t timeIntervalMs) {
    return static_cast<float>(timeIntervalMs / 100) * 0.1f;
}

std::string PeriodText(std::int64_t timeIntervalMs, char decimalSeparator) {
    return numtext::FormatFixed(PeriodSeconds(timeIntervalMs), 1, decimalSeparator);
}

PeriodEntry EnterPeriod(std::string_view text, std::int64_t timeIntervalMs, char decimalSeparator) {
    return EnterPeriodSeconds(numtext::ParseFloat(text, decimalSeparator), timeIntervalMs);
}

PeriodEntry EnterPeriodSeconds(std::optional<long double> parsed, std::int64_t timeIntervalMs) {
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
