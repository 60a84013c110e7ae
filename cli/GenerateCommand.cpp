// livex-cli generate: the calibration table of a tank, as the main window's "Рассчитать"
// computes it, printed or written to a text table file.

#include "calc/TableGeneration.h"
#include "calc/TankInput.h"
#include "cli/Command.h"
#include "cli/Options.h"
#include "cli/Workbooks.h"
#include "core/NumberText.h"
#include "core/Rs.h"
#include "files/TextTableWriter.h"
#include "platform/Settings.h"

#include <algorithm>
#include <iostream>

namespace {

void Help(std::ostream& out) {
    out << "livex-cli generate --type CODE --height H [--length L] [--end L1] [--volume V]\n"
           "                   [--tilt DEG] [--vessels N] --step S [--precision P]\n"
           "                   [--method specified|exact] [-o FILE]\n"
           "\n"
           "  --type CODE        geometry code 0..18 of the tank type\n"
           "  --height H         height (diameter) H, mm\n"
           "  --length L         shell length L, mm\n"
           "  --end L1           end length L1 (the width W for code 5), mm\n"
           "  --volume V         full volume, m3; of H, L, L1 and V one may be left out and\n"
           "                     is derived from the others\n"
           "  --tilt DEG         tilt of the axis, degrees (default 0)\n"
           "  --vessels N        communicating vessels (default 1)\n"
           "  --step S           calibration step, whole mm\n"
           "  --precision P      decimals of the volume and K columns (default 6)\n"
           "  --method M         specified: Simpson integrals as the tables always had (default);\n"
           "                     exact: closed forms and Gauss-Legendre quadrature\n"
           "  -o FILE            write the table to FILE instead of printing the rows: a\n"
           "                     workbook when the name ends in .xls, .xlsx or .ods (through\n"
           "                     LibreOffice), else a text table file\n"
           "\n"
           "Without -o the rows are printed tab-separated: index, level (mm), volume (m3),\n"
           "K (m3/mm), percent. Numbers use the locale's decimal separator; \".\" is accepted\n"
           "on input as well.\n";
}

int UsageError(const std::string& message) {
    std::cerr << "livex-cli generate: " << message << "\n"
              << "Try 'livex-cli generate --help'.\n";
    return kExitUsage;
}

std::string LocalNumber(std::string text, char sep) {
    std::replace(text.begin(), text.end(), '.', sep);
    return text;
}

int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        Help(std::cout);
        return kExitOk;
    }
    std::string error;
    const auto options =
        Options::Parse(args,
                       {"--type", "--height", "--length", "--end", "--volume", "--tilt",
                        "--vessels", "--step", "--precision", "--method", "-o"},
                       error);
    if (!options)
        return UsageError(error);
    const char sep = context.decimalSeparator;

    if (!options->Has("--type"))
        return ExitRefused(rs::Text(rs::Id::NoTankType));
    const auto code = numtext::ParseInt(options->Get("--type"));
    if (!code)
        return ExitRefused(rs::Format(rs::Id::NotANumber, {options->Get("--type")}));
    GenerationOptions generation;
    generation.decimalSeparator = sep;
    const auto precision = numtext::ParseInt(
        options->Get("--precision", std::to_string(Settings::kDefaultKPrecision)));
    if (!precision || *precision < 0 || *precision > Settings::kMaxKPrecision)
        return UsageError("--precision takes a whole number from 0 to 15");
    generation.kPrecision = *precision;
    const std::string method = options->Get("--method", "specified");
    if (method != "specified" && method != "exact")
        return UsageError("--method is specified or exact");
    generation.method = method == "exact" ? VolumeMethod::Exact : VolumeMethod::Specified;

    const TankInputTexts texts = {LocalNumber(options->Get("--height"), sep),
                                  LocalNumber(options->Get("--length"), sep),
                                  LocalNumber(options->Get("--end"), sep),
                                  LocalNumber(options->Get("--step"), sep),
                                  LocalNumber(options->Get("--volume"), sep),
                                  LocalNumber(options->Get("--tilt"), sep),
                                  options->Get("--vessels", "1")};
    const PreparedTank prepared = PrepareTank(*code, texts, sep);
    if (!prepared.tank)
        return ExitRefused(prepared.tank.error().message);

    CalibrationTable table;
    GenerateTable(*prepared.tank, generation, table);
    if (!options->Has("-o")) {
        PrintRows(table, std::cout);
        return kExitOk;
    }
    const std::string file = options->Get("-o");
    if (const auto format = office::SpreadsheetFormatOfName(file)) {
        const auto saved = SaveWorkbookFile(file, *format, table, sep);
        return saved ? kExitOk : ExitOfficeRefused(saved.error());
    }
    FileProgress quiet;
    const auto written =
        WriteTextTable(file, prepared.texts.height, prepared.texts.fullVolume, table, sep, quiet);
    return written ? kExitOk : ExitRefused(written.error().message);
}

} // namespace

const Command& GenerateCommand() {
    static const Command command = {"generate", "compute the calibration table of a tank", Help,
                                    Run};
    return command;
}
