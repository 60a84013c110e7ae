// livex-cli open: a text table file or a workbook resampled at a step, as the main window's
// "Открыть" shows it.

#include "cli/Command.h"
#include "core/NumberText.h"
#include "platform/Settings.h"

#include <algorithm>
#include <iostream>

namespace {

// The defaults and ranges are spelled out here by hand while Run takes them from Settings, so a
// changed constant needs the text changed too.
void Help(std::ostream& out) {
    out << "livex-cli open FILE --step S [--precision P] [--from-row N] [--repair]\n"
           "                   [--units LEVEL,VOLUME] [--level-unit U] [--volume-unit U]\n"
           "\n"
           "  FILE               a text table file (header, level TAB volume lines, \"-\"), or\n"
           "                     a workbook (.xls, .xlsx, .ods: points from B9/C9 down on the\n"
           "                     sheet active when it was saved, read through LibreOffice)\n"
           "  --step S           step of the rows, whole mm, at least 1\n"
           "  --precision P      decimals of the volume and K columns in m3 (default 6)\n"
           "  --from-row N       a workbook's points start on row N (B and C); without it a\n"
           "                     workbook with numbers in B and C above row 9 is refused\n"
           "  --repair           write volumes typed as text with the other decimal separator\n"
           "                     back into the workbook as numbers; without it the file is\n"
           "                     only read, and those cells are named on standard error\n"
           "  --units LEVEL,VOLUME  the units of the file's levels and volumes (default mm,m3),\n"
           "                     e.g. cm,L for a lab's table: read into mm and m3; every\n"
           "                     level must come to whole mm. Units as below\n"
           "  --level-unit U     print the levels in U: mm (default), cm, m, in, ft\n"
           "  --volume-unit U    print the volumes in U: m3 (default), L, usgal, impgal, bbl\n"
           "                     (see generate --help for their decimals)\n"
           "\n"
           "Prints the rows tab-separated: index, level (mm), volume (m3), K (m3/mm), percent,\n"
           "or in the units asked for.\n"
           "A file that cannot be loaded gives the program's message and exit status 1.\n";
}

// A fault in the command line returns kExitUsage before the file is touched; a file that cannot be
// loaded returns kExitFailure. Rows are printed only once the whole table has loaded, so a failed
// run leaves no partial table on standard output.
int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (WantsHelp(args)) {
        Help(std::cout);
        return kExitOk;
    }
    auto parsed = ParseTableFileArgs("open", args,
                                     {"--precision",
                                      "--units",
                                      "--level-unit",
                                      "--volume-unit",
                                      {"--repair", CommandOption::Kind::Switch}});
    if (!parsed)
        return kExitUsage;
    // Two separate choices: fileUnits says how to read the numbers in the file, shown how to print
    // the loaded table. With --units cm,L and no --level-unit, levels are read as cm and printed
    // in mm.
    const auto fileUnits = FileUnitsOf("open", parsed->options);
    const auto shown = ShownUnitsOf("open", parsed->options);
    if (!fileUnits || !shown)
        return kExitUsage;
    // LoadTableFile gets units and repair through this structure, so both must be set before the
    // call.
    parsed->units = *fileUnits;
    parsed->repair = parsed->options.Has("--repair");
    // The default goes through the same parsing and range check as a typed value. The empty result
    // is tested first, since comparing its value would read an optional that holds nothing. The
    // message names the upper bound as a literal, so it must follow kMaxKPrecision.
    const auto precision = numtext::ParseInt(
        parsed->options.Get("--precision", std::to_string(Settings::kDefaultKPrecision)));
    if (!precision || *precision < 0 || *precision > Settings::kMaxKPrecision)
        return UsageError("open", "--precision takes a whole number from 0 to 15");
    CalibrationTable table;
    if (!LoadTableFile(*parsed, context, *precision, table))
        return kExitFailure;
    PrintRows(table, std::cout, context.decimalSeparator, *shown);
    return kExitOk;
}

} // namespace

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference.
const Command& OpenCommand() {
    static const Command command = {"open", "print a table file resampled at a step", Help, Run};
    return command;
}
