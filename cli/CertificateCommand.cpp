// livex-cli certificate: the calibration certificate of a table file or of a computed table,
// made from the certificate template through LibreOffice, as "Передать в Word" makes it.

#include "application/Application.h"
#include "cli/Command.h"
#include "cli/Generation.h"
#include "cli/ProgramFiles.h"
#include "cli/Workbooks.h"
#include "core/Rs.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

// Run calls this before it parses anything, so --help works however incomplete the rest of the
// command line is.
void Help(std::ostream& out) {
    out << "livex-cli certificate FILE --step S -o OUT [--provided]\n"
           "livex-cli certificate --type CODE --height H ... --step S -o OUT [--provided]\n"
           "\n"
           "  FILE               a table file (text, or a workbook .xls/.xlsx/.ods), read as\n"
           "                     \"open\" reads it; the certificate names no tank type then\n"
           "  --type CODE ...    instead of FILE: the tank, as \"generate\" takes it; the type's\n"
           "                     words come from the first entry of table.ini with that code\n"
           "  -o OUT             the certificate: .doc (Word 97-2003), .docx or .pdf\n"
           "  --provided         the table was provided by the customer (default: computed)\n";
}

// Reports the bad name itself and drops the status UsageError returns; an empty result tells Run
// to return kExitUsage. Both branches of Run call this before they load or compute a table, so a
// wrong -o is refused before that work starts.
std::optional<office::DocumentFormat> OutputFormat(const Options& options) {
    const auto format = office::DocumentFormatOfName(options.Get("-o"));
    if (!format)
        UsageError("certificate", "-o names a .doc, .docx or .pdf file");
    return format;
}

// Two ways in, one way out: each branch must fill `table`, `tank`, `out`, `format` and
// `providedByCustomer`, because the shared end of the function builds the certificate from these
// alone.
int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (WantsHelp(args)) {
        Help(std::cout);
        return kExitOk;
    }
    const CommandOption provided{"--provided", CommandOption::Kind::Switch};
    TankFields tank; // a table file names no tank type
    bool providedByCustomer = false;
    CalibrationTable table;
    std::string out;
    office::DocumentFormat format{};
    // A first argument without a leading dash is the table file. Anything else, an empty command
    // line included, goes to the branch that computes the table, whose option parsing then accepts
    // or refuses it.
    if (!args.empty() && !args.front().starts_with("-")) {
        const auto parsed = ParseTableFileArgs("certificate", args, {"-o", provided});
        if (!parsed)
            return kExitUsage;
        providedByCustomer = parsed->options.Has("--provided");
        const auto chosen = OutputFormat(parsed->options);
        if (!chosen)
            return kExitUsage;
        format = *chosen;
        const auto header = LoadTableFile(*parsed, context, 6, table);
        if (!header)
            return kExitFailure;
        // Height and full volume are taken over as the texts the file's header gave, not formatted
        // again from the table. The step comes from the command line.
        tank.texts.height = header->heightText;
        tank.texts.fullVolume = header->fullVolumeText;
        tank.texts.step = std::to_string(parsed->step);
        out = parsed->options.Get("-o");
    } else {
        std::string error;
        const auto options = Options::Parse(args, GenerateOptionNames({"-o", provided}), error);
        if (!options)
            return UsageError("certificate", error);
        providedByCustomer = options->Has("--provided");
        const auto chosen = OutputFormat(*options);
        if (!chosen)
            return kExitUsage;
        format = *chosen;
        auto generated = GenerateFromOptions("certificate", *options, context);
        // The error is itself the exit status, so it is returned as it stands.
        if (!generated)
            return generated.error();
        table = std::move(generated->table);
        tank = std::move(generated->fields);
        out = options->Get("-o");
    }
    const CertificateFields fields = context.app->CertificateFieldsFor(tank, providedByCustomer);
    // Begun only once the table and the fields are ready, so a refused command line or an
    // unreadable table never gets this far.
    auto certificate = context.app->BeginCertificate();
    if (!certificate)
        return ExitOfficeRefused(certificate.error());
    FileProgress quiet;
    // The outcome is kept rather than returned at once, because Finish has to run after a failed
    // Write as well. What Finish returns is discarded: the exit status depends on Write alone.
    const auto written = (*certificate)->Write(fields, table, out, format, quiet);
    (void)(*certificate)->Finish(false);
    return written ? kExitOk : ExitOfficeRefused(written.error());
}

} // namespace

const Command& CertificateCommand() {
    static const Command command = {
        "certificate", "make the calibration certificate (.doc, .docx, .pdf)", Help, Run};
    return command;
}
