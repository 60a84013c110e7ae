/*
 * Converts the access code between text and float. CodeFromText does the reading for both
 * entrances: AccessCodeOfText turns commas into points beforehand, while ParseAccessCode hands
 * over the text of a code field unchanged.
 */
#include "gauge/AccessCode.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gauge {
namespace {

constexpr char kCodeSeparator = '.';
constexpr int kCodeDecimals = 4;

std::optional<float> CodeFromText(std::string_view text) {
    const auto value = numtext::ParseFloat(text, kCodeSeparator);
    // The range is tested before the cast, because converting a value beyond float's range is
    // undefined; 1e39 is refused here.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

} // namespace

std::optional<float> AccessCodeOfText(std::string_view text) {
    std::string code(text);
    std::replace(code.begin(), code.end(), ',', kCodeSeparator);
    return CodeFromText(code);
}

float DefaultAccessCode(const std::optional<std::string>& settingText) {
    if (!settingText) {
        return kShippedAccessCode;
    }
    return AccessCodeOfText(*settingText).value_or(kShippedAccessCode);
}

std::string FormatAccessCode(float accessCode, float defaultAccessCode) {
    if (accessCode == defaultAccessCode) {
        return numtext::FormatFixed(accessCode, 0, kCodeSeparator);
    }
    // 12.5 becomes "12.5000" and then "12.5"; 10 becomes "10.0000", then "10.", then "10". The
    // point stops the erasing, so zeros of the whole part stay.
    std::string text = numtext::FormatFixed(accessCode, kCodeDecimals, kCodeSeparator);
    // Optional digits: trailing zeros go, and the point with them when nothing follows it.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == kCodeSeparator) {
        text.pop_back();
    }
    return text;
}

bool ParseAccessCode(std::string& text, float& accessCode, float defaultAccessCode) {
    if (const auto code = CodeFromText(text)) {
        accessCode = *code;
        return true;
    }
    // accessCode is untouched here, so the field returns to the last good code.
    text = FormatAccessCode(accessCode, defaultAccessCode);
    return false;
}

} // namespace gauge
