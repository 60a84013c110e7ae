/*
 * Turns the texts of table.ini into checked members and writes changes back. In the constructor, a
 * value that has a rule must pass its test before it replaces a member, so a failed test leaves
 * the initial value the class declares. Methods that take a new member value work the other way
 * round: they change the member first and then return the result of the write, so a refused write
 * does not undo the value in use. The language has no member and is looked up in file_ at each
 * call.
 */
#include "platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kLanguageKey = "LANGUAGE";
constexpr std::string_view kExchangePeriodKey = "TIME_INTERVAL";
constexpr std::string_view kKPrecisionKey = "KPrecision";
constexpr std::string_view kLevelUnitKey = "LEVEL_UNIT";
constexpr std::string_view kVolumeUnitKey = "VOLUME_UNIT";
constexpr std::string_view kAccessCodeKey = "ACCESS_CODE";
constexpr std::string_view kOfficeProgramKey = "OFFICE_PROGRAM";
constexpr std::string_view kHomepageKey = "HOMEPAGE";
constexpr std::string_view kSupportEmailKey = "SUPPORT_EMAIL";
constexpr std::string_view kGauge = "Gauge";
constexpr std::string_view kPortKey = "PORT";
constexpr std::string_view kBaudKey = "BAUD";
constexpr std::string_view kStopBitsKey = "STOP_BITS";
constexpr std::string_view kWindow = "Window";
constexpr std::string_view kGeometryKey = "GEOMETRY";
constexpr std::string_view kColumnsKey = "COLUMNS";
constexpr std::string_view kTableFolderKey = "TABLE_FOLDER";
constexpr std::string_view kRegistry = "Registry";

// Changes only a to z, whatever the locale: "ru" becomes "RU", while bytes outside ASCII pass
// through unchanged.
std::string UpperAscii(std::string text) {
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Both ends belong to the range: 500 and 60000 are taken, 499 is not.
bool IsExchangePeriodTaken(std::int64_t milliseconds) {
    return milliseconds >= Settings::kShortestExchangePeriodMs &&
           milliseconds <= Settings::kLongestExchangePeriodMs;
}

bool HasSpaceOrControl(std::string_view text) {
    // Without the cast, the bytes of non-ASCII UTF-8 letters would be negative where char is
    // signed, and would count as control characters.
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
    // Exactly one @ with text on both sides. The listed characters could start a mailto query or
    // separate addresses: "a@b?cc=d" fails on the question mark.
    return at != std::string_view::npos && at > 0 && at + 1 < text.size() &&
           text.find('@', at + 1) == std::string_view::npos && !HasSpaceOrControl(text) &&
           text.find_first_of("?&#/\\:;,<>\"()[]%") == std::string_view::npos;
}

// Comma-separated integers; none when any piece is not one.
std::optional<std::vector<int>> Integers(std::string_view text) {
    std::vector<int> values;
    // An empty text skips the loop and gives an empty list, which is not the same result as none.
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        int value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars stops at the first character it cannot use, so the end must be compared too:
        // "12px" parses as 12 but leaves "px". A leading space or a number too large for int is an
        // error.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size())
            return std::nullopt;
        values.push_back(value);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        // In "10,20," nothing is left after the second comma; the loop would otherwise end here as
        // if the list were complete.
        if (text.empty())
            return std::nullopt; // a trailing comma
    }
    return values;
}

// A remembered line value as it was written, or empty when it cannot be one.
std::string LineValue(const IniFile& file, std::string_view key) {
    std::string value = file.ReadString(kGauge, key, "");
    // The length is counted in bytes, and 260 still fits. Spaces are allowed, unlike in the
    // addresses above.
    const bool fit =
        value.size() <= Settings::kLongestLineValue && std::ranges::none_of(value, [](char c) {
            return static_cast<unsigned char>(c) < ' ' || c == '\x7f';
        });
    return fit ? value : std::string();
}

bool IsBase64(std::string_view text) {
    // Base64 writes three bytes as four characters, so any other length means a damaged record.
    // The cast is needed because isalnum is undefined for negative values.
    return !text.empty() && text.size() % 4 == 0 && std::ranges::all_of(text, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
    });
}

// The inverse of Integers: 120 and 80 give "120,80", and an empty list gives an empty text, which
// reads back as an empty list.
std::string JoinIntegers(const std::vector<int>& values) {
    std::string text;
    for (const int value : values)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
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
    // An unknown word gives no unit, so the level keeps its initial unit; the volume is decided
    // separately below.
    if (const auto level = units::LengthOfWord(file_.ReadString(kGeneral, kLevelUnitKey, "")))
        shownUnits_.level = *level;
    if (const auto volume = units::VolumeOfWord(file_.ReadString(kGeneral, kVolumeUnitKey, "")))
        shownUnits_.volume = *volume;
    // ValueExists tells an absent key, which stays none, from a key present with an empty value,
    // which becomes an empty text.
    if (file_.ValueExists(kGeneral, kAccessCodeKey))
        accessCodeText_ = file_.ReadString(kGeneral, kAccessCodeKey, "");
    officeProgram_ = file_.ReadString(kGeneral, kOfficeProgramKey, "");
    if (std::string homepage = file_.ReadString(kGeneral, kHomepageKey, ""); IsWebAddress(homepage))
        homepage_ = std::move(homepage);
    if (std::string email = file_.ReadString(kGeneral, kSupportEmailKey, ""); IsEmailAddress(email))
        supportEmail_ = std::move(email);
    lastGaugeLine_ = {LineValue(file_, kPortKey), LineValue(file_, kBaudKey),
                      LineValue(file_, kStopBitsKey)};
    if (std::string geometry = file_.ReadString(kWindow, kGeometryKey, ""); IsBase64(geometry))
        windowGeometry_ = std::move(geometry);
    // One bad width drops the whole list, since leaving out a single entry would shift the later
    // widths to the wrong columns: "120,5,80" is dropped because 5 is below 10.
    if (const auto columns = Integers(file_.ReadString(kWindow, kColumnsKey, ""));
        columns && std::ranges::all_of(*columns, [](int width) {
            return width >= kNarrowestColumn && width <= kWidestColumn;
        }))
        columnWidths_ = *columns;
    // A relative path would point to different folders depending on the working directory, so it
    // is not taken.
    if (std::filesystem::path folder = file_.ReadString(kWindow, kTableFolderKey, "");
        folder.is_absolute())
        tableFolder_ = std::move(folder);
    // The values fill the fields of RegistryPlace by position. All are strings, so a changed order
    // here or in the struct would still compile and mix them up.
    registryPlace_ = {
        file_.ReadString(kRegistry, "KIND", ""),     file_.ReadString(kRegistry, "PATH", ""),
        file_.ReadString(kRegistry, "HOST", ""),     file_.ReadString(kRegistry, "PORT", ""),
        file_.ReadString(kRegistry, "DATABASE", ""), file_.ReadString(kRegistry, "USER", "")};
}

Result<> Settings::SaveTableFolder(const std::filesystem::path& folder) {
    tableFolder_ = folder;
    return file_.WriteString(kWindow, kTableFolderKey, folder.string());
}

// With "ru" stored, returns "RU" and leaves the file alone. With an empty value, writes and
// returns `userDefault`. With "DE", returns `userDefault` but writes nothing. `userDefault` is
// passed on as given, neither checked nor put in capitals.
std::string Settings::ChooseLanguage(std::string_view userDefault) {
    if (auto stored = StoredLanguage())
        return *stored;
    if (file_.ReadString(kGeneral, kLanguageKey, "").empty()) {
        // A settings folder that cannot be written to only loses this default.
        file_.WriteString(kGeneral, kLanguageKey, userDefault);
    }
    return std::string(userDefault);
}

std::optional<std::string> Settings::StoredLanguage() const {
    std::string value = UpperAscii(file_.ReadString(kGeneral, kLanguageKey, ""));
    if (value == "EN" || value == "RU")
        return value;
    return std::nullopt;
}

// The code is put in capitals but not checked; StoredLanguage passes over anything other than the
// two codes it knows.
Result<> Settings::SetNextLanguage(std::string_view code) {
    return file_.WriteString(kGeneral, kLanguageKey, UpperAscii(std::string(code)));
}

// The caller keeps to the range: the value is not tested here, and one outside it would hold for
// this run but give way to the default at the next start.
Result<> Settings::SetExchangePeriodMs(std::int64_t milliseconds) {
    exchangePeriodMs_ = milliseconds;
    return file_.WriteInteger(kGeneral, kExchangePeriodKey, milliseconds);
}

Result<> Settings::SetShownUnits(const units::TableUnits& shown) {
    shownUnits_ = shown;
    // The level goes first, and a refusal ends the save before the volume is written, although
    // both units are already in use.
    if (auto written = file_.WriteString(kGeneral, kLevelUnitKey, units::Word(shown.level));
        !written)
        return written;
    return file_.WriteString(kGeneral, kVolumeUnitKey, units::Word(shown.volume));
}

Result<> Settings::SaveGaugeLine(const GaugeLine& line) {
    lastGaugeLine_ = line;
    // The pairs hold pointers to the fields of `line`, which avoids copying the strings. The first
    // refused write stops the loop; keys written before it stay written.
    for (const auto& [key, value] :
         {std::pair{kPortKey, &line.port}, std::pair{kBaudKey, &line.baud},
          std::pair{kStopBitsKey, &line.stopBits}}) {
        if (auto written = file_.WriteString(kGauge, key, *value); !written)
            return written;
    }
    return {};
}

Result<> Settings::SaveWindowPlacement(std::string_view geometry, const std::vector<int>& columns) {
    windowGeometry_ = geometry;
    columnWidths_ = columns;
    if (auto written = file_.WriteString(kWindow, kGeometryKey, geometry); !written)
        return written;
    return file_.WriteString(kWindow, kColumnsKey, JoinIntegers(columns));
}

// The constructor let only a valid precision into the member, so this also replaces an invalid one
// in the file: -1 there becomes the default.
Result<> Settings::SaveKPrecision() {
    return file_.WriteInteger(kGeneral, kKPrecisionKey, kPrecision_);
}
