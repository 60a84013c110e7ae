// livex-cli generate: the calibration table of a tank, as the main window's "Рассчитать"
// computes it, printed or written to a text table file.

#include "cli/Command.h"
#include "cli/Generation.h"
#include "cli/JsonOutput.h"
#include "cli/Options.h"

#include <algorithm>
#include <iostream>

namespace {

// Defaults and ranges are literal text here. A change to Settings::kDefaultKPrecision, or to the
// default method in GenerateFromOptions, has to be repeated by hand. The head options come from
// the shared kHeadOptionsHelp, which ends its own last line, so the text after it starts at a
// fresh line.
void Help(std::ostream& out) {
    out << "livex-cli generate --type CODE --height H [--length L] [--end L1] [--volume V]\n"
           "                   [--tilt DEG] [--vessels N] --step S [--precision P]\n"
           "                   [--crown F --knuckle F] [--bottom HEAD] [--top HEAD]\n"
           "                   [--method specified|exact] [--level-unit U] [--volume-unit U]\n"
           "                   [-o FILE] [--json]\n"
           "\n"
           "  --type CODE        geometry code 0..30 of the tank type\n"
           "  --height H         height H, mm: the inside diameter D of a cylinder (also of the\n"
           "                     vertical one, code 29)\n"
           "  --length L         shell length L between the heads' tangent lines, mm (the\n"
           "                     shell's height for code 29)\n"
           "  --end L1           end length L1, mm\n"
           "  --width W          the width W of codes 5 and 30 (the same field as --end), mm\n"
           "  --volume V         full volume, m3; of H, L, L1 and V one may be left out and\n"
           "                     is derived from the others\n"
           "  --tilt DEG         tilt of the axis, degrees (default 0)\n"
           "  --vessels N        communicating vessels (default 1)\n"
           "  --step S           calibration step, whole mm\n"
           "  --precision P      decimals of the volume and K columns in m3 (default 6)\n"
           "  --method M         specified: Simpson integrals as the tables always had (default);\n"
           "                     exact: closed forms and Gauss-Legendre quadrature. Codes 19..30\n"
           "                     are always computed exactly: the method does not apply to them\n"
           "  --tolerance-mm T   the lengths (H, L, L1 or W) are known to +-T mm, and\n"
           "  --tolerance-deg T  the tilt to +-T degrees (each anywhere within, independently):\n"
           "                     the table gets its expanded uncertainty (k = 2)\n"
        << kHeadOptionsHelp
        << "  -o FILE            write the table to FILE instead of printing the rows: a\n"
           "                     workbook when the name ends in .xls, .xlsx or .ods (through\n"
           "                     LibreOffice), else a text table file\n"
           "  --level-unit U     print the levels in U: mm (default), cm, m, in, ft\n"
           "  --volume-unit U    print the volumes in U: m3 (default), L, usgal, impgal (imperial\n"
           "                     gallons), bbl (US barrels of 42 US gallons); K is then in U per\n"
           "                     level unit. Decimals: cm 1, m 3, in 2, ft 3; L 1, usgal and\n"
           "                     impgal 2, bbl 3 (K two more). A text table file (-o) stays in\n"
           "                     mm and m3 whatever the units: other programs and the gauges\n"
           "                     read it\n"
           "\n"
           "Without -o the rows are printed tab-separated: index, level (mm), volume (m3),\n"
           "K (m3/mm), percent, and with a tolerance the expanded uncertainty of the volume\n"
           "(m3). Numbers use the locale's decimal separator; \".\" is accepted on input as\n"
           "well.\n"
           "\n"
           "--json prints one JSON object instead of the rows (and beside -o): type,\n"
           "full_volume and rows [{level, volume, k, percent}] as numbers, and with a\n"
           "tolerance expanded_uncertainty_k2 {cubic_metres, percent_of_full}: the largest;\n"
           "level_unit and volume_unit name the units of the rows and of full_volume.\n";
}

// Options and units are settled first, then the table is computed, then it is printed, and the
// file is written last. Each failure ends the command with its own exit status.
int Run(const std::vector<std::string>& args, const CliContext& context) {
    // Looked for among all the arguments before they are parsed, so help is given even beside a
    // wrong option: "--bogus --help" prints the text and returns kExitOk.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        Help(std::cout);
        return kExitOk;
    }
    std::string error;
    // --json is declared a switch, so it takes no value and the argument after it is read as the
    // next option. The other three names are added to those describing the tank.
    auto options = Options::Parse(
        args,
        GenerateOptionNames(
            {"-o", "--level-unit", "--volume-unit", {"--json", CommandOption::Kind::Switch}}),
        error);
    if (!options)
        return UsageError("generate", error);
    // Checked ahead of the generation, so a refused unit costs no computing.
    const auto shown = ShownUnitsOf("generate", *options);
    if (!shown)
        return kExitUsage;
    const bool json = options->Has("--json");
    const auto generated = GenerateFromOptions("generate", *options, context);
    // The error is an exit status whose message has been printed already; printing here would say
    // it twice.
    if (!generated)
        return generated.error();
    // Four cases follow: --json alone prints the object, -o alone prints nothing here, both print
    // the object and write the file, and neither prints the rows.
    if (json) {
        QJsonObject object = TableJson(generated->table, *shown);
        // QJsonObject keeps its keys sorted, so inserting after TableJson has filled the object
        // does not change where a key appears.
        object.insert("type", generated->typeCode);
        // Present only when the table carries an uncertainty. It is not converted to the shown
        // units: with --volume-unit L the rows are in litres while cubic_metres stays in m3.
        if (const auto& u = generated->table.Header().origin.expandedUncertainty)
            object.insert("expanded_uncertainty_k2",
                          QJsonObject{{"cubic_metres", u->cubicMetres},
                                      {"percent_of_full", u->percentOfFull}});
        // Printed before the file is written, so when saving fails the object is already on
        // standard output and only the exit status tells of the failure.
        PrintJson(object, std::cout);
    } else if (!options->Has("-o")) {
        PrintRows(generated->table, std::cout, context.decimalSeparator, *shown);
    }
    if (!options->Has("-o"))
        return kExitOk;
    // The shown units are not passed on: they concern the printed output alone. The status of the
    // save becomes that of the command.
    return WriteGeneratedTable(options->Get("-o"), *generated, context);
}

} // namespace

const Command& GenerateCommand() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid and does not depend on the order in which static objects are initialized.
    static const Command command = {"generate", "compute the calibration table of a tank", Help,
                                    Run};
    return command;
}
