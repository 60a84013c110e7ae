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
                          const CalibrationTable& table, const WorkbookTitle& title) {
    auto office = Reach(CliSettings());
    if (!office)
        return std::unexpected(office.error());
    FileProgress quiet;
    return WriteWorkbook(**office,
                         CliProgramDir() / "tables" / (CliLanguageCode() + "_template.xlt"), file,
                         format, table, title, quiet);
}

WorkbookLoad OpenWorkbookFile(const std::string& file, const WorkbookReading& reading,
                              CalibrationTable& table) {
    auto office = Reach(CliSettings());
    if (!office) {
        WorkbookLoad refused;
        refused.outcome = std::unexpected(office.error());
        return refused;
    }
    FileProgress quiet;
    return ReadWorkbook(**office, file, reading, table, quiet);
}

Result<WorkbookPoints> LoadPointsFile(const std::string& file, const PointsSheetChoice& choice) {
    if (!office::SpreadsheetFormatOfName(file))
        return ReadTextFilePoints(file);
    auto office = Reach(CliSettings());
    if (!office)
        return std::unexpected(office.error());
    return ReadWorkbookPoints(**office, file, choice);
}

std::optional<PointsSheetChoice> PointsChoiceOf(const std::string& command,
                                                const Options& options) {
    PointsSheetChoice choice;
    if (options.Has("--sheet"))
        choice.sheet = options.Get("--sheet");
    if (options.Has("--columns")) {
        const auto columns = ParseColumnPair(options.Get("--columns"));
        if (!columns) {
            UsageError(command, "--columns takes two column letters, level first: B,C");
            return std::nullopt;
        }
        choice.levelColumn = columns->first;
        choice.volumeColumn = columns->second;
    }
    return choice;
}

void PrintPointsSource(const WorkbookPoints& read, std::ostream& out) {
    if (read.sheet.empty())
        return;
    out << "sheet\t" << read.sheet << "\tcolumns\t" << ColumnName(read.levelColumn) << ','
        << ColumnName(read.volumeColumn) << "\n";
}

int ExitOfficeRefused(const Refusal& refusal) {
    // The office's words once: a message that already holds them is not repeated.
    if (!refusal.reason.empty() && refusal.message.find(refusal.reason) == std::string::npos)
        std::cerr << "livex-cli: " << refusal.reason << "\n";
    return ExitRefused(refusal.message);
}
