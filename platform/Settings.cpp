#include "platform/Settings.h"

#include <algorithm>

namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kLanguageKey = "LANGUAGE";
constexpr std::string_view kExchangePeriodKey = "TIME_INTERVAL";
constexpr std::string_view kKPrecisionKey = "KPrecision";
constexpr std::string_view kAccessCodeKey = "ACCESS_CODE";
constexpr std::string_view kOfficeProgramKey = "OFFICE_PROGRAM";
constexpr std::string_view kHomepageKey = "HOMEPAGE";
constexpr std::string_view kSupportEmailKey = "SUPPORT_EMAIL";

std::string UpperAscii(std::string text) {
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool IsExchangePeriodTaken(std::int64_t milliseconds) {
    return milliseconds >= Settings::kShortestExchangePeriodMs &&
           milliseconds <= Settings::kLongestExchangePeriodMs;
}

bool HasSpaceOrControl(std::string_view text) {
    return std::ranges::any_of(
        text, [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
}

bool IsWebAddress(std::string_view text) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (text.starts_with(scheme)) {
            const std::string_view rest = text.substr(scheme.size());
            return !rest.empty() && rest.front() != '/' && !HasSpaceOrControl(text);
        }
    }
    return false;
}

bool IsEmailAddress(std::string_view text) {
    const auto at = text.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < text.size() &&
           text.find('@', at + 1) == std::string_view::npos && !HasSpaceOrControl(text) &&
           text.find_first_of("?&#/\\:;,<>\"()[]%") == std::string_view::npos;
}

} // namespace

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    const std::int32_t period = file_.ReadInteger(
        kGeneral, kExchangePeriodKey, static_cast<std::int32_t>(kDefaultExchangePeriodMs));
    if (IsExchangePeriodTaken(period))
        exchangePeriodMs_ = period;
    const std::int32_t precision = file_.ReadInteger(kGeneral, kKPrecisionKey, kDefaultKPrecision);
    if (precision >= 0 && precision <= kMaxKPrecision)
        kPrecision_ = precision;
    if (file_.ValueExists(kGeneral, kAccessCodeKey))
        accessCodeText_ = file_.ReadString(kGeneral, kAccessCodeKey, "");
    officeProgram_ = file_.ReadString(kGeneral, kOfficeProgramKey, "");
    if (std::string homepage = file_.ReadString(kGeneral, kHomepageKey, ""); IsWebAddress(homepage))
        homepage_ = std::move(homepage);
    if (std::string email = file_.ReadString(kGeneral, kSupportEmailKey, ""); IsEmailAddress(email))
        supportEmail_ = std::move(email);
}

std::string Settings::ChooseLanguage(std::string_view userDefault) {
    const std::string value = UpperAscii(file_.ReadString(kGeneral, kLanguageKey, ""));
    if (value.empty()) {
        // A settings folder that cannot be written to only loses this default.
        file_.WriteString(kGeneral, kLanguageKey, userDefault);
        return std::string(userDefault);
    }
    if (value == "EN" || value == "RU")
        return value;
    return std::string(userDefault);
}

Result<> Settings::SetNextLanguage(std::string_view code) {
    return file_.WriteString(kGeneral, kLanguageKey, UpperAscii(std::string(code)));
}

Result<> Settings::SetExchangePeriodMs(std::int64_t milliseconds) {
    exchangePeriodMs_ = milliseconds;
    return file_.WriteInteger(kGeneral, kExchangePeriodKey, milliseconds);
}

Result<> Settings::SaveKPrecision() {
    return file_.WriteInteger(kGeneral, kKPrecisionKey, kPrecision_);
}
