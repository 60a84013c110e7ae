// livex-cli: the calibration computations of Ливекс from the command line.

#include "ancillary/VersionInfo.h"
#include "cli/Command.h"

#include <clocale>
#include <iostream>

namespace {

void Usage(std::ostream& out) {
    out << "Usage: livex-cli COMMAND [OPTIONS]\n\nCommands:\n";
    for (const Command& command : Commands())
        out << "  " << command.name << "\t" << command.summary << "\n";
    out << "\nlivex-cli COMMAND --help describes a command; livex-cli --version tells the "
           "version.\n";
    for (const Command& command : Commands()) {
        out << "\n";
        command.help(out);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    CliContext context;
    if (const char* point = std::localeconv()->decimal_point; point && point[0] != '\0')
        context.decimalSeparator = point[0];
    // Numbers are written by our own formatter; the C++ streams stay in the classic locale.

    if (argc < 2) {
        Usage(std::cerr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(std::cout);
        return kExitOk;
    }
    if (name == "--version") {
        const BuildStamp stamp = ProgramBuildStamp();
        std::cout << "livex-cli " << GetVersionText() << ", built " << BuildDateText(stamp.date)
                  << " " << stamp.time << "\n";
        return kExitOk;
    }
    for (const Command& command : Commands()) {
        if (name == command.name)
            return command.run(std::vector<std::string>(argv + 2, argv + argc), context);
    }
    std::cerr << "livex-cli: unknown command " << name << "\n";
    Usage(std::cerr);
    return kExitUsage;
}
