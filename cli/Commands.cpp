/*
 * Holds the list of commands and the helpers they share for reading options, loading a table file
 * and printing its rows. A command that reads a table passes its arguments through
 * ParseTableFileArgs, or fills a TableFileArgs itself, and hands the result to LoadTableFile,
 * which opens a workbook or a text table through the application. Option helpers report a wrong
 * value themselves and return false or nothing, leaving the caller only to return kExitUsage.
 * Messages go to standard error, so printed rows stay clear of them.
 */
#include "application/Application.h"
#include "cli/Command.h"
#include "cli/Workbooks.h"
#include "core/NumberText.h"
#include "core/RowTexts.h"
#include "files/WorkbookReader.h"
#include "platform/office/Office.h"

#include <algorithm>
#include <array>
#include <iostream>

std::span<const Command> Commands() {
    // The size must match the number of entries: with too few, the remaining elements would have
    // null names and function pointers. The array is static because the returned span only points
    // into it.
    static const std::array<Command, 9> commands = {
        GenerateCommand(), OpenCommand(),  GaugeCommand(),    ReportCommand(), CertificateCommand(),
        FitCommand(),      CheckCommand(), RegistryCommand(), SiteCommand()};
    return commands;
}

void PrintRows(const CalibrationTable& table, std::ostream& out, char decimalSeparator,
               const units::TableUnits& shown) {
    const std::vector<TableRow> rows = rowtext::Rows(table, shown);
    // The uncertainty column appears for the whole table or not at all, so a row has five fields
    // or six.
    const bool uncertain = table.Uncertainties().size() == rows.size();
    const int uncertaintyDecimals = units::Decimals(shown.volume, 6);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out << i << '\t' << rows[i].level << '\t' << rows[i].volume << '\t' << rows[i].k << '\t'
            << rows[i].percent;
        // Doubling gives the expanded uncertainty: a stored 0.0015 m³ prints as 0.003000. The
        // factor is applied in cubic metres, before the conversion to the shown unit.
        // `decimalSeparator` affects this column only; the other fields arrive as finished texts.
        if (uncertain)
            out << '\t'
                << numtext::FormatFixed(
                       units::FromCubicMetres(2.0 * table.Uncertainties()[i], shown.volume),
                       uncertaintyDecimals, decimalSeparator);
        out << '\n';
    }
}

// Matches --help at any position, even where an option's value would stand.
bool WantsHelp(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end();
}

int ExitRefused(const std::string& message) {
    std::cerr << message << "\n";
    return kExitFailure;
}

int UsageError(const std::string& command, const std::string& message) {
    std::cerr << "livex-cli " << command << ": " << message << "\n"
              << "Try 'livex-cli " << command << " --help'.\n";
    return kExitUsage;
}

// An absent option is a success that leaves `fromRow` empty, which LoadTableFile tells apart from
// a row that was given, even row 1.
bool TakeFromRow(const std::string& command, TableFileArgs& args) {
    if (!args.options.Has("--from-row"))
        return true;
    const auto row = numtext::ParseInt(args.options.Get("--from-row"));
    if (!row || *row < 1) {
        UsageError(command, "--from-row takes a row number of at least 1");
        return false;
    }
    args.fromRow = *row;
    return true;
}

std::optional<units::TableUnits> FileUnitsOf(const std::string& command, const Options& options,
                                             const std::string& option,
                                             const units::TableUnits& fallback) {
    if (!options.Has(option))
        return fallback;
    auto read = units::ReadTableUnits(options.Get(option));
    if (!read) {
        UsageError(command, read.error().message);
        return std::nullopt;
    }
    return *read;
}

// The two units are independent: "--volume-unit L" alone changes the volumes and keeps the default
// level unit. The first wrong word ends the reading, so at most one error is reported.
std::optional<units::TableUnits> ShownUnitsOf(const std::string& command, const Options& options) {
    units::TableUnits shown;
    if (options.Has("--level-unit")) {
        const auto level = units::ReadLengthUnit(options.Get("--level-unit"));
        if (!level) {
            UsageError(command, level.error().message);
            return std::nullopt;
        }
        shown.level = *level;
    }
    if (options.Has("--volume-unit")) {
        const auto volume = units::ReadVolumeUnit(options.Get("--volume-unit"));
        if (!volume) {
            UsageError(command, volume.error().message);
            return std::nullopt;
        }
        shown.volume = *volume;
    }
    return shown;
}

std::optional<TableFileArgs> ParseTableFileArgs(const std::string& command,
                                                const std::vector<std::string>& args,
                                                std::vector<CommandOption> otherOptions) {
    if (args.empty() || args.front().rfind("-", 0) == 0) {
        UsageError(command, "the table file comes first");
        return std::nullopt;
    }
    otherOptions.insert(otherOptions.end(), {"--step", "--from-row"});
    std::string error;
    // The file name is skipped, and --step and --from-row are accepted for every caller without
    // being listed by it. --step is given no fallback here.
    auto options = Options::Parse({args.begin() + 1, args.end()}, otherOptions, error);
    if (!options) {
        UsageError(command, error);
        return std::nullopt;
    }
    const auto step = numtext::ParseInt(options->Get("--step"));
    if (!step || *step < 1) {
        UsageError(command, "--step takes a whole number of at least 1");
        return std::nullopt;
    }
    TableFileArgs parsed{args.front(), *step, std::move(*options)};
    if (!TakeFromRow(command, parsed))
        return std::nullopt;
    return parsed;
}

std::optional<TextTableHeader> LoadTableFile(const TableFileArgs& args, const CliContext& context,
                                             int precision, CalibrationTable& table) {
    const TableTextStyle style{context.decimalSeparator, precision};
    FileProgress quiet;
    if (office::SpreadsheetFormatOfName(args.file)) {
        WorkbookReading reading{args.step, style};
        reading.repair = args.repair;
        // Without --from-row the reader's own default first row stays in force. Giving the option
        // also lets numbers stand above the table: with "--from-row 5", numbers in rows 1 to 4 are
        // no reason to refuse it.
        reading.firstRow = args.fromRow.value_or(reading.firstRow);
        reading.numbersAboveAccepted = args.fromRow.has_value();
        reading.units = args.units;
        auto opening = context.app->OpenWorkbook(args.file, reading, quiet);
        WorkbookLoad& load = opening.load;
        // The caller's table is replaced before the outcome is tested, so after a failed load it
        // no longer holds its earlier contents. The style is set after the move, which would
        // otherwise overwrite it.
        table = std::move(opening.table);
        table.SetStyle(style);
        // Cells that could not be saved or were left unrepaired are only warnings; whether the
        // load succeeded is decided by `outcome` alone.
        if (load.repairNotSaved)
            std::cerr << load.repairNotSaved->message << "\n";
        if (!load.cellsNotRepaired.empty()) {
            std::cerr << "livex-cli: read as numbers, left as they are in the file (open --repair "
                         "writes them back as numbers): the texts with the other decimal "
                         "separator in";
            for (const office::CellAddress& cell : load.cellsNotRepaired)
                std::cerr << ' ' << cell.Name();
            std::cerr << "\n";
        }
        if (!load.outcome) {
            ExitOfficeRefused(load.outcome.error());
            if (load.numbersAboveRow)
                std::cerr << "livex-cli: --from-row " << reading.firstRow
                          << " reads the table from row " << reading.firstRow
                          << " all the same; --from-row N reads it from row N\n";
            return std::nullopt;
        }
        return load.header;
    }
    auto opening = context.app->OpenTextTable(args.file, args.step, quiet, args.units);
    const TextTableLoad& load = opening.load;
    table = std::move(opening.table);
    table.SetStyle(style);
    // The reason is printed here, so callers only turn the empty result into an exit status.
    if (!load.outcome) {
        std::cerr << load.outcome.error().message << "\n";
        return std::nullopt;
    }
    return load.header;
}
