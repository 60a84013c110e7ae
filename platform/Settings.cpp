#include "platform/Settings.h"

namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kLanguageKey = "LANGUAGE";
constexpr std::string_view kExchangePeriodKey = "TIME_INTERVAL";
constexpr std::string_view kKPrecisionKey = "KPrecision";
constexpr std::string_view kAccessCodeKey = "ACCESS_CODE";
constexpr std::string_view kOfficeProgramKey = "OFFICE_PROGRAM";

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

Result<> Settings::SetExchangePeriodMs(std::int64_t milliseconds) {
    exchangePeriodMs_ = milliseconds;
    return file_.WriteInteger(kGeneral, kExchangePeriodKey, milliseconds);
}

Result<> Settings::SaveKPrecision() {
    return file_.WriteInteger(kGeneral, kKPrecisionKey, kPrecision_);
}
