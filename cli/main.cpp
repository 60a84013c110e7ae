// livex-cli: the calibration computations of Ливекс from the command line.

#include "ancillary/LanguageFiles.h"
#include "ancillary/VersionInfo.h"
#include "application/Application.h"
#include "cli/Command.h"
#include "cli/ProgramFiles.h"

#include <QLoggingCategory>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The command line's form and the commands, one line each; each command's own --help tells
// its options.
void Usage(std::ostream& out) {
    out << "Usage: livex-cli [--lang RU|EN] [--decimal .|,] COMMAND [OPTIONS]\n\n"
           "--lang: the language of messages and reports (default: LANGUAGE of table.ini, else\n"
           "the system's language)\n"
           "--decimal: the decimal separator of the numbers printed (default: the locale's);\n"
           "numbers given in options take a point or a comma whatever the locale\n\n"
           "Commands:\n";
    for (const Command& command : Commands())
        out << "  " << command.name << "\t" << command.summary << "\n";
    out << "\nlivex-cli COMMAND --help describes a command; livex-cli --version tells the "
           "version.\n";
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    CliContext context;
    if (const char* point = std::localeconv()->decimal_point; point && point[0] != '\0')
        context.decimalSeparator = point[0];
    // Numbers are written by our own formatter; the C++ streams stay in the classic locale.

    std::vector<std::string> args(argv + 1, argv + argc);
    // The options of every command come before the command, in any order.
    while (!args.empty() && (args[0] == "--lang" || args[0] == "--decimal")) {
        if (args[0] == "--lang") {
            if (args.size() < 2 || !ChooseCliLanguage(args[1])) {
                std::cerr << "livex-cli: --lang is RU or EN\n";
                return kExitUsage;
            }
        } else {
            if (args.size() < 2 || (args[1] != "." && args[1] != ",")) {
                std::cerr << "livex-cli: --decimal is . or ,\n";
                return kExitUsage;
            }
            context.decimalSeparator = args[1][0];
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (!args.empty() && args[0] == "--version") {
        const BuildStamp stamp = ProgramBuildStamp();
        std::cout << "livex-cli " << GetVersionText() << ", built " << BuildDateText(stamp.date)
                  << " " << stamp.time << "\n";
        return kExitOk;
    }
    // The help names the gauge types and quotes messages as the interface language has them.
    ApplyResourceStringsOf(CliProgramDir(), CliLanguageCode());
    // The commands print a refusal's reason themselves.
    QLoggingCategory::setFilterRules(QStringLiteral("livex.office.warning=false"));
    ApplicationSetup setup;
    setup.programDir = CliProgramDir();
    setup.decimalSeparator = context.decimalSeparator;
    setup.languageCode = CliLanguageCode();
    setup.readOnlySettings = true;
    Application app(setup);
    context.app = &app;
    if (args.empty()) {
        Usage(std::cerr);
        return kExitUsage;
    }
    const std::string name = args[0];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(std::cout);
        return kExitOk;
    }
    for (const Command& command : Commands()) {
        if (name == command.name)
            return command.run(std::vector<std::string>(args.begin() + 1, args.end()), context);
    }
    std::cerr << "livex-cli: unknown command " << name << "\n\n";
    Usage(std::cerr);
    return kExitUsage;
}
