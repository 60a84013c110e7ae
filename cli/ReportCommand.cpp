// livex-cli report: the printed report of a text table file, as a PDF file.

#include "Command.h"
#include "NumberText.h"
#include "Options.h"
#include "ReportPdf.h"
#include "Rs.h"
#include "TextTableReader.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

void Help(std::ostream& out) {
    out << "livex-cli report FILE --step S -o OUT.pdf [--organisation TEXT]\n"
           "                 [--gauge-type TEXT] [--serial TEXT] [--provided]\n"
           "\n"
           "  FILE               a text table file, read as \"open\" reads it\n"
           "  --step S           step of the table's rows, whole mm, at least 1\n"
           "  -o OUT.pdf         the PDF file to write (A4)\n"
           "  --organisation T   organisation (customer) on the title page\n"
           "  --gauge-type T     gauge type on the title page\n"
           "  --serial T         serial number(s) of the gauge\n"
           "  --provided         the table was provided by the customer (default: computed)\n";
}

int UsageError(const std::string& message) {
    std::cerr << "livex-cli report: " << message << "\n"
              << "Try 'livex-cli report --help'.\n";
    return kExitUsage;
}

int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        Help(std::cout);
        return kExitOk;
    }
    if (args.empty() || args.front().rfind("-", 0) == 0)
        return UsageError("the table file comes first");
    std::vector<std::string> rest(args.begin() + 1, args.end());
    const bool provided = std::erase(rest, "--provided") > 0;
    std::string error;
    const auto options =
        Options::Parse(rest, {"--step", "-o", "--organisation", "--gauge-type", "--serial"}, error);
    if (!options)
        return UsageError(error);
    const auto step = numtext::ParseInt(options->Get("--step"));
    if (!step || *step < 1)
        return UsageError("--step takes a whole number of at least 1");
    if (!options->Has("-o"))
        return UsageError("-o names the PDF file to write");

    CalibrationTable table;
    FileProgress quiet;
    const TextTableLoad load =
        ReadTextTable(args.front(), *step, {context.decimalSeparator, 6}, table, quiet);
    if (load.error) {
        std::cerr << load.error->message << "\n";
        return kExitFailure;
    }

    // Fonts need a GUI application; no display is needed to write a PDF.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "livex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    ReportInputs inputs;
    inputs.details = {options->Get("--organisation"), options->Get("--gauge-type"),
                      options->Get("--serial"), provided};
    // A table from a file has no tank type: the report names its form as unknown.
    inputs.tank.typeName = rs::Text(rs::Id::STR_047);
    inputs.tank.heightText = load.header->heightText;
    inputs.tank.volumeText = load.header->fullVolumeText;
    inputs.table = &table;
    inputs.decimalSeparator = context.decimalSeparator;
    if (!PrintReportToPdf(inputs, QString::fromStdString(options->Get("-o")))) {
        std::cerr << rs::Text(rs::Id::EXT_PRINT_FAILED) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

const Command& ReportCommand() {
    static const Command command = {"report", "print the report of a text table file to PDF", Help,
                                    Run};
    return command;
}
