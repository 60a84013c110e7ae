#pragma once
// The access code of the administrator level: its default as a setting, and its text, which
// always uses "." as the decimal separator whatever the locale. The code is a secret: it
// goes to the gauge and into the masked code fields, never into a log or a file.

#include <optional>
#include <string>
#include <string_view>

namespace gauge {

// The default access code is the setting ACCESS_CODE of table.ini (see Settings); a gauge
// leaves the factory with this value, which applies when the key is absent.
inline constexpr float kShippedAccessCode = 8051.0f;

// An access code given outside the code fields (the setting, the command line), with "." or
// "," as the decimal separator; none for a text that is not a number.
std::optional<float> AccessCodeOfText(std::string_view text);

// The default access code from the setting's text; the shipped value when the key is absent
// or its text is not a number.
float DefaultAccessCode(const std::optional<std::string>& settingText);

// The default code with no decimals ("8051"), any other with up to four ("12.5").
std::string FormatAccessCode(float accessCode, float defaultAccessCode);

// A text that is a number becomes the access code (true); any other text is replaced by
// FormatAccessCode and the code stays (false).
bool ParseAccessCode(std::string& text, float& accessCode, float defaultAccessCode);

} // namespace gauge
