// livex-cli open: a text table file or a workbook resampled at a step, as the main window's
// "Открыть" shows it.

#include "cli/Command.h"
#include "core/NumberText.h"
#include "platform/Settings.h"

#include <iostream>

namespace {

void Help(std::ostream& out) {
    out << "livex-cli open FILE --step S [--precision P]\n"
           "\n"
           "  FILE               a text table file (header, level TAB volume lines, \"-\"), or\n"
           "                     a workbook (.xls, .xlsx, .ods: points from B9/C9 down, read\n"
           "                     through LibreOffice)\n"
           "  --step S           step of the rows, whole mm, at least 1\n"
           "  --precision P      decimals of the volume and K columns (default 6)\n"
           "\n"
           "Prints the rows tab-separated: index, level (mm), volume (m3), K (m3/mm), percent.\n"
           "A file that cannot be loaded gives the program's message and exit status 1.\n";
}

int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (WantsHelp(args)) {
        Help(std::cout);
        return kExitOk;
    }
    const auto parsed = ParseTableFileArgs("open", args, {"--precision"});
    if (!parsed)
        return kExitUsage;
    const auto precision = numtext::ParseInt(
        parsed->options.Get("--precision", std::to_string(Settings::kDefaultKPrecision)));
    if (!precision || *precision < 0 || *precision > Settings::kMaxKPrecision)
        return UsageError("open", "--precision takes a whole number from 0 to 15");
    CalibrationTable table;
    if (!LoadTableFile(*parsed, context, *precision, table))
        return kExitFailure;
    PrintRows(table, std::cout);
    return kExitOk;
}

} // namespace

const Command& OpenCommand() {
    static const Command command = {"open", "print a table file resampled at a step", Help, Run};
    return command;
}
