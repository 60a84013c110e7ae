#include "cli/Workbooks.h"

#include "cli/Command.h"
#include "files/WorkbookWriter.h"
#include "platform/Settings.h"
#include "platform/office/uno/LibreOffice.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

std::filesystem::path ProgramDir() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

Settings ProgramSettings() {
    return Settings(ProgramDir() / "table.ini");
}

Result<std::unique_ptr<office::uno::LibreOffice>> Reach(const Settings& settings) {
    auto office =
        office::uno::ReachOffice(office::uno::DefaultOfficeSetup(settings.officeProgram()));
    if (!office)
        return Refuse(rs::Id::ExcelNotAvailable, {}, office.error().message);
    return office;
}

} // namespace

Result<> SaveWorkbookFile(const std::string& file, office::SpreadsheetFormat format,
                          const CalibrationTable& table, char decimalSeparator) {
    Settings settings = ProgramSettings();
    const char* language = std::getenv("LANG");
    const std::string code = settings.ChooseLanguage(
        language && std::string_view(language).starts_with("ru") ? "RU" : "EN");
    auto office = Reach(settings);
    if (!office)
        return std::unexpected(office.error());
    FileProgress quiet;
    return WriteWorkbook(**office, ProgramDir() / "tables" / (code + "_template.xlt"), file, format,
                         table, decimalSeparator, quiet);
}

WorkbookLoad OpenWorkbookFile(const std::string& file, std::int32_t step, TableTextStyle style,
                              CalibrationTable& table) {
    auto office = Reach(ProgramSettings());
    if (!office)
        return {{}, std::unexpected(office.error()), {}, {}};
    FileProgress quiet;
    return ReadWorkbook(**office, file, {step, style, /*showFaultyCell=*/false}, table, quiet);
}

int ExitOfficeRefused(const Refusal& refusal) {
    if (!refusal.reason.empty())
        std::cerr << "livex-cli: " << refusal.reason << "\n";
    return ExitRefused(refusal.message);
}
