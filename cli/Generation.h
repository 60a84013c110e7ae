#pragma once
// The options of livex-cli that describe a tank and its table (generate, certificate), and
// the table computed from them as the main window's "Рассчитать" computes it.

#include "application/Application.h"
#include "calc/TableGeneration.h"
#include "cli/Command.h"
#include "cli/Options.h"
#include "core/CalibrationTable.h"

#include <expected>
#include <functional>
#include <string>

// The generation options with `others` added.
std::vector<CommandOption> GenerateOptionNames(std::vector<CommandOption> others);

// The options naming a tank's heads (--crown, --knuckle, --bottom, --top and their heights),
// with `others` added.
std::vector<CommandOption> HeadOptionNames(std::vector<CommandOption> others);

// The heads the options name; else the exit status, the usage error printed already.
std::expected<ShapeDetails, int> HeadsFromOptions(const std::string& command,
                                                  const Options& options);

// The help lines of the head options.
extern const char* const kHeadOptionsHelp;

struct GeneratedTable {
    int typeCode = 0;
    TankFields fields; // the type's entry, and the fields as the window would show them
    CalibrationTable table;
    TankInputs inputs{}; // as given, unknowns 0: they make the same table again
};

// The table; else the exit status, the refusal or the usage error printed already.
// `volumeCorrection`: m³ added at each level (a table corrected by measurements).
std::expected<GeneratedTable, int>
GenerateFromOptions(const std::string& command, const Options& options, const CliContext& context,
                    std::function<double(double)> volumeCorrection = {});

// The table of a tank of type `code` with `inputs`, as "Рассчитать" computes it; else the
// exit status, the refusal printed already.
std::expected<GeneratedTable, int> GenerateFromInputs(int code, const TankInputs& inputs,
                                                      const GenerationOptions& generation,
                                                      const CliContext& context);

// Writes a generated table to FILE as `generate -o` does: a workbook when the name ends in
// .xls, .xlsx or .ods, else a text table file. Returns the exit status (the reason printed).
int WriteGeneratedTable(const std::string& file, const GeneratedTable& generated,
                        const CliContext& context);
