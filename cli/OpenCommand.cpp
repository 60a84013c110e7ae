// livex-cli open: a text table file resampled at a step, as the main window's "Открыть"
// shows it.

#include "Command.h"
#include "NumberText.h"
#include "Options.h"
#include "TextTableReader.h"

#include <algorithm>
#include <iostream>

namespace {

void Help(std::ostream& out) {
    out << "livex-cli open FILE --step S [--precision P]\n"
           "\n"
           "  FILE               a text table file (header, level TAB volume lines, \"-\")\n"
           "  --step S           step of the rows, whole mm, at least 1\n"
           "  --precision P      decimals of the volume and K columns (default 6)\n"
           "\n"
           "Prints the rows tab-separated: index, level (mm), volume (m3), K (m3/mm), percent.\n"
           "A file that cannot be loaded gives the program's message and exit status 1.\n";
}

int UsageError(const std::string& message) {
    std::cerr << "livex-cli open: " << message << "\n"
              << "Try 'livex-cli open --help'.\n";
    return kExitUsage;
}

int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        Help(std::cout);
        return kExitOk;
    }
    if (args.empty() || args.front().rfind("-", 0) == 0)
        return UsageError("the file to open comes first");
    std::string error;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const auto options = Options::Parse(rest, {"--step", "--precision"}, error);
    if (!options)
        return UsageError(error);
    const auto step = numtext::ParseInt(options->Get("--step"));
    if (!step || *step < 1)
        return UsageError("--step takes a whole number of at least 1");
    const auto precision = numtext::ParseInt(options->Get("--precision", "6"));
    if (!precision || *precision < 0 || *precision > 15)
        return UsageError("--precision takes a whole number from 0 to 15");

    CalibrationTable table;
    FileProgress quiet;
    const TextTableLoad load =
        ReadTextTable(args.front(), *step, {context.decimalSeparator, *precision}, table, quiet);
    if (load.error) {
        std::cerr << load.error->message << "\n";
        return kExitFailure;
    }
    PrintRows(table, std::cout);
    return kExitOk;
}

} // namespace

const Command& OpenCommand() {
    static const Command command = {"open", "print a text table file resampled at a step", Help,
                                    Run};
    return command;
}
