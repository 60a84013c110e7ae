#include "cli/Workbooks.h"

#include "cli/Command.h"
#include "cli/ProgramFiles.h"
#include "files/WorkbookWriter.h"
#include "fit/WorkbookPoints.h"
#include "platform/office/uno/LibreOffice.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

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
    auto office = Reach(CliSettings());
    if (!office)
        return std::unexpected(office.error());
    FileProgress quiet;
    return WriteWorkbook(**office,
                         CliProgramDir() / "tables" / (CliLanguageCode() + "_template.xlt"), file,
                         format, table, decimalSeparator, quiet);
}

WorkbookLoad OpenWorkbookFile(const std::string& file, std::int32_t step, TableTextStyle style,
                              CalibrationTable& table) {
    auto office = Reach(CliSettings());
    if (!office)
        return {{}, std::unexpected(office.error()), {}, {}};
    FileProgress quiet;
    return ReadWorkbook(**office, file, {step, style, /*showFaultyCell=*/false}, table, quiet);
}

Result<std::vector<MeasuredPoint>> LoadPointsFile(const std::string& file) {
    if (!office::SpreadsheetFormatOfName(file))
        return ReadMeasuredPoints(file);
    auto office = Reach(CliSettings());
    if (!office)
        return std::unexpected(office.error());
    return ReadWorkbookPoints(**office, file);
}

int ExitOfficeRefused(const Refusal& refusal) {
    // The office's words once: a message that already holds them is not repeated.
    if (!refusal.reason.empty() && refusal.message.find(refusal.reason) == std::string::npos)
        std::cerr << "livex-cli: " << refusal.reason << "\n";
    return ExitRefused(refusal.message);
}
