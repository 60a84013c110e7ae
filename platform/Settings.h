#pragma once
// The settings of sections General, Gauge, Window and Registry of table.ini beside the program:
// every key with its default and its valid range. The values are read once, when the settings are
// made; a missing key or a value out of its range (a hand-edited file) gives the default. A change
// goes through to the file at once and rewrites only its own key there.
//
// The other sections of table.ini are the catalogue of tank types, read from file().

#include "core/Refusal.h"
#include "core/RowTexts.h"
#include "core/Units.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Settings {
public:
    // TIME_INTERVAL: the gauge exchange period in ms, as the period dialog takes it.
    static constexpr std::int64_t kDefaultExchangePeriodMs = 7000;
    static constexpr std::int64_t kShortestExchangePeriodMs = 500;
    static constexpr std::int64_t kLongestExchangePeriodMs = 60000;
    // KPrecision: decimals of the volume and K columns.
    static constexpr std::int32_t kDefaultKPrecision = TableTextStyle::kDefaultKPrecision;
    static constexpr std::int32_t kMaxKPrecision = TableTextStyle::kMaxKPrecision;

    explicit Settings(std::filesystem::path file);

    IniFile& file() { return file_; }
    const IniFile& file() const { return file_; }

    // LANGUAGE: "RU" or "EN" in any case. An empty value is replaced in the file by
    // `userDefault` (the user's language); any other value is ignored and kept.
    std::string ChooseLanguage(std::string_view userDefault);
    // LANGUAGE when it names a language ("RU" or "EN"), without writing anything.
    std::optional<std::string> StoredLanguage() const;
    // Writes LANGUAGE for the next start ("RU" or "EN"); the running program keeps its own.
    Result<> SetNextLanguage(std::string_view code);

    std::int64_t exchangePeriodMs() const { return exchangePeriodMs_; }
    // The value changes for the run even when the file cannot be written.
    Result<> SetExchangePeriodMs(std::int64_t milliseconds);

    std::int32_t kPrecision() const { return kPrecision_; }
    // Writes the precision in use back to the file (it appears there after the first run).
    Result<> SaveKPrecision();

    // LEVEL_UNIT and VOLUME_UNIT: the units the table is shown in (units::LengthOfWord and
    // VolumeOfWord take the words); mm and m³ when missing or not a unit. Text table files stay
    // in mm and m³ whatever they say.
    const units::TableUnits& shownUnits() const { return shownUnits_; }
    // The units change for the run even when the file cannot be written.
    Result<> SetShownUnits(const units::TableUnits& shown);

    // ACCESS_CODE as written in the file (the gauge's administrator code, a secret that is
    // never logged or shown); none when the key is absent.
    const std::optional<std::string>& accessCodeText() const { return accessCodeText_; }

    // OFFICE_PROGRAM: the office program (LibreOffice's soffice) that workbooks and documents
    // go through; empty for the one on the search path.
    const std::string& officeProgram() const { return officeProgram_; }

    // HOMEPAGE: the maker's web site, an http or https address with a host.
    static constexpr std::string_view kDefaultHomepage = "https://livex.example/";
    const std::string& homepage() const { return homepage_; }

    // SUPPORT_EMAIL: the maker's support address (name@host, nothing that would add to a
    // mailto address).
    static constexpr std::string_view kDefaultSupportEmail = "support@livex.example";
    const std::string& supportEmail() const { return supportEmail_; }

    // Section Gauge: the serial line last used for a gauge (PORT, BAUD, STOP_BITS), offered
    // again by the write and read dialogs; a value with control characters or longer than
    // kLongestLineValue is taken as missing (empty).
    struct GaugeLine {
        std::string port;
        std::string baud;
        std::string stopBits;
    };
    static constexpr std::size_t kLongestLineValue = 260;
    const GaugeLine& lastGaugeLine() const { return lastGaugeLine_; }
    Result<> SaveGaugeLine(const GaugeLine& line);

    // Section Window: the main window as it was at its last close. GEOMETRY is the window
    // toolkit's own record of size, place and maximised state, in base64 (empty when missing
    // or not base64); COLUMNS the list view's column widths (empty when missing or any width
    // outside kNarrowestColumn to kWidestColumn).
    static constexpr int kNarrowestColumn = 10;
    static constexpr int kWidestColumn = 2000;
    const std::string& windowGeometry() const { return windowGeometry_; }
    const std::vector<int>& columnWidths() const { return columnWidths_; }
    Result<> SaveWindowPlacement(std::string_view geometry, const std::vector<int>& columns);
    // TABLE_FOLDER: the folder of the table file last saved or opened, where the file dialogs
    // open next; empty when missing or not an absolute path.
    const std::filesystem::path& tableFolder() const { return tableFolder_; }
    Result<> SaveTableFolder(const std::filesystem::path& folder);

    // Section Registry: where sites, tanks, tables and gauges are kept, as written (the
    // registry checks them when it opens). KIND is "sqlite" (the default, a file at PATH or
    // in the user's data folder) or "postgresql" (HOST: a host name or a Unix-socket folder,
    // PORT, DATABASE, USER). No password is ever read from here.
    struct RegistryPlace {
        std::string kind;
        std::string path;
        std::string host;
        std::string port;
        std::string database;
        std::string user;
    };
    const RegistryPlace& registryPlace() const { return registryPlace_; }

private:
    IniFile file_;
    std::int64_t exchangePeriodMs_ = kDefaultExchangePeriodMs;
    std::int32_t kPrecision_ = kDefaultKPrecision;
    units::TableUnits shownUnits_;
    std::optional<std::string> accessCodeText_;
    std::string officeProgram_;
    std::string homepage_{kDefaultHomepage};
    std::string supportEmail_{kDefaultSupportEmail};
    std::string windowGeometry_;
    GaugeLine lastGaugeLine_;
    std::vector<int> columnWidths_;
    std::filesystem::path tableFolder_;
    RegistryPlace registryPlace_;
};
