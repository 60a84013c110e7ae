#pragma once
// The commands of livex-cli. Each command lives in its own source file and is listed in
// Commands.cpp.

#include "cli/Options.h"
#include "core/CalibrationTable.h"
#include "core/Units.h"
#include "files/TextTableReader.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

class Application;

struct CliContext {
    char decimalSeparator = '.'; // of the numbers printed: the locale's, or --decimal's
    // The program's state and commands, as the window has them: settings, catalogue, the
    // office, the files. Its settings are only read.
    Application* app = nullptr;
};

struct Command {
    const char* name;
    const char* summary;
    void (*help)(std::ostream& out);
    // Arguments after the command name; returns the exit status.
    int (*run)(const std::vector<std::string>& args, const CliContext& context);
};

std::span<const Command> Commands();

// Exit statuses shared by the commands.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // the input was refused or the output could not be written
constexpr int kExitUsage = 2;   // the command line itself is wrong

const Command& GenerateCommand();
const Command& OpenCommand();
const Command& ReportCommand();
const Command& CertificateCommand();
const Command& GaugeCommand();
const Command& FitCommand();
const Command& CheckCommand();
const Command& RegistryCommand();
const Command& SiteCommand();

// True when the arguments ask for the command's help.
bool WantsHelp(const std::vector<std::string>& args);

// Writes the reason a command was refused to standard error and returns kExitFailure.
int ExitRefused(const std::string& message);

// Reports a wrong command line of `command` and returns kExitUsage.
int UsageError(const std::string& command, const std::string& message);

// The command line of a command that reads a table file: the file first, then
// --step S, --from-row N (a workbook's table starts on row N, whatever stands above it) and
// the command's other options.
struct TableFileArgs {
    std::string file;
    int step = 0;
    Options options;
    std::optional<int> fromRow = std::nullopt;
    bool repair = false;       // write repaired workbook cells back into the file
    units::TableUnits units{}; // of the file's levels and volumes (--units)
};
// Takes --from-row from the options into `args`; false (after reporting the usage error) when
// it is not a row number.
bool TakeFromRow(const std::string& command, TableFileArgs& args);

// --units LEVEL,VOLUME (or `option`): the units the numbers of a file read are in; `fallback`
// without it. Nothing (after reporting the usage error) when they are not units.
std::optional<units::TableUnits> FileUnitsOf(const std::string& command, const Options& options,
                                             const std::string& option = "--units",
                                             const units::TableUnits& fallback = {});

// --level-unit U and --volume-unit U: the units rows are printed in (mm and m³ without them).
// Nothing (after reporting the usage error) when a word is not a unit.
std::optional<units::TableUnits> ShownUnitsOf(const std::string& command, const Options& options);

// Nothing (after reporting the usage error) when the command line is wrong.
std::optional<TableFileArgs> ParseTableFileArgs(const std::string& command,
                                                const std::vector<std::string>& args,
                                                std::vector<CommandOption> otherOptions);

// Reads the file as the main window opens it; prints the reason when the load fails.
std::optional<TextTableHeader> LoadTableFile(const TableFileArgs& args, const CliContext& context,
                                             int precision, CalibrationTable& table);

// Prints the rows as the list view shows them, tab-separated: index, level, volume, K, percent,
// and for a table that knows its uncertainty the expanded one (k = 2) of the volume, with
// `decimalSeparator`; levels and volumes in `shown` units (the uncertainty with the decimals of
// the volumes, six in m³).
void PrintRows(const CalibrationTable& table, std::ostream& out, char decimalSeparator = '.',
               const units::TableUnits& shown = {});
