// livex-cli report: the printed report of a text table file, as a PDF file.

#include "application/Application.h"
#include "cli/Command.h"
#include "core/Rs.h"
#include "reports/ReportPdf.h"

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

// Nothing is written until the command line and the table file have both been accepted; wrong
// options end with kExitUsage, an unreadable table or a failed print with kExitFailure.
int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (WantsHelp(args)) {
        Help(std::cout);
        return kExitOk;
    }
    const auto parsed = ParseTableFileArgs("report", args,
                                           {"-o",
                                            "--organisation",
                                            "--gauge-type",
                                            "--serial",
                                            {"--provided", CommandOption::Kind::Switch}});
    if (!parsed)
        return kExitUsage;
    const Options& options = parsed->options;
    const bool provided = options.Has("--provided");
    if (!options.Has("-o"))
        return UsageError("report", "-o names the PDF file to write");
    CalibrationTable table;
    // The rows arrive through the last parameter, while the returned header keeps the height and
    // full volume as texts; both are needed below.
    const auto header = LoadTableFile(*parsed, context, 6, table);
    if (!header)
        return kExitFailure;

    // Fonts need a GUI application; no display is needed to write a PDF.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps references to argc and argv, so these locals must outlive it. The
    // platform variable is set above because the constructor already reads it.
    int argc = 1;
    char name[] = "livex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    // A table from a file has no tank type: the report names its form as unknown.
    Application& app = *context.app;
    // ReportFor below is given no table, so the table has to be handed to the application first.
    // After the move the local `table` must not be read again.
    app.ShowOpenedTable(std::move(table));
    TankFields fields;
    fields.typeName = rs::Text(rs::Id::UnknownTypeShown);
    fields.texts.height = header->heightText;
    fields.texts.fullVolume = header->fullVolumeText;
    // The braces are filled by position: organisation, gauge type, serial, then the provided flag.
    // The first three are all texts, so swapping two would compile and print them in the wrong
    // places.
    const ReportInputs inputs =
        app.ReportFor({options.Get("--organisation"), options.Get("--gauge-type"),
                       options.Get("--serial"), provided},
                      fields);
    if (const auto printed = PrintReportToPdf(inputs, QString::fromStdString(options.Get("-o")));
        !printed) {
        std::cerr << printed.error().message << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

const Command& ReportCommand() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the caller.
    static const Command command = {"report", "print the report of a text table file to PDF", Help,
                                    Run};
    return command;
}
