// livex-cli gauge: the gauge commands and their help; write: a text table file written into
// a gauge over a serial port, with the frames and messages of the main window's "Записать
// таблицу", and with --verify read back and compared as the write dialog's check does.

#include "application/Application.h"
#include "cli/Command.h"
#include "cli/GaugeSession.h"
#include "cli/Options.h"
#include "core/NumberText.h"
#include "core/Rs.h"
#include "files/NormalizeNumberText.h"
#include "files/TextLines.h"
#include "gauge/GaugeType.h"
#include "gauge/ReadBackVerification.h"
#include "gauge/WriteExchange.h"
#include "gauge/WriteFrames.h"
#include "gauge/link/PortChoices.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <string_view>

namespace {

// The gauge types as the interface language names them: "ORIN, UZK-310-B204, ...".
std::string GaugeTypeList() {
    std::string list;
    // The help tells the user to give a type's number "in that order", while ParseGaugeType
    // compares with the enumerator's value. The two agree only as long as kGaugeTypes lists the
    // types by rising value from 0.
    for (const gauge::GaugeType type : gauge::kGaugeTypes)
        list += (list.empty() ? "" : ", ") + gauge::GaugeTypeName(type);
    return list;
}

// Each type's addresses, two types a line: "0-254 (ORIN), 0 (UZK-310-B204),".
std::string AddressList(std::string_view indent) {
    std::string list;
    int listed = 0;
    for (const gauge::GaugeType type : gauge::kGaugeTypes) {
        const gauge::AddressRange range = gauge::AddressesOf(type);
        // Nothing goes before the first entry. After that an even count starts a new line and an
        // odd one stays on it: the second entry (listed is 1) follows ", ", the third (listed is
        // 2) begins a fresh line at the indent.
        if (listed > 0)
            list += listed % 2 == 0 ? ",\n" + std::string(indent) : ", ";
        list += std::to_string(range.first);
        // A type with a single address prints as "0", not as "0-0".
        if (range.last != range.first)
            list += "-" + std::to_string(range.last);
        list += " (" + gauge::GaugeTypeName(type) + ")";
        ++listed;
    }
    return list;
}

const std::string& OrinName() {
    return gauge::GaugeTypeName(gauge::GaugeType::Orin);
}

void Help(std::ostream& out) {
    // Matches the column where the option descriptions begin, so the wrapped lines and the address
    // list line up under them.
    const std::string indent(21, ' ');
    out << "livex-cli gauge write --port P --type TYPE --address A [--stop-bits 1|2]\n"
           "                      [--step S] [--verify] [--period S] FILE\n"
           "livex-cli gauge read --port P --address A [-o FILE] [--period S]\n"
           "livex-cli gauge access --port P --address A --level admin|user [--code C]\n"
           "                       [--period S]\n"
           "\n"
           "  --port P           the serial device, e.g. /dev/ttyUSB0 (opened as a serial port\n"
           "                     only, 19200 baud, 8 data bits, no parity)\n"
        << "  --type TYPE        gauge type: " << GaugeTypeList() << ",\n"
        << indent << "or its number 0 to 3 in that order; the marking on the device\n"
        << indent << "(in Cyrillic) is taken as well\n"
        << "  --address A        gauge address: " << AddressList(indent) << "\n"
        << "  --stop-bits N      1 (default) or 2\n"
           "  --step S           step of the rows sent, whole mm; default: the step between\n"
           "                     the file's first two points\n"
        << "  --verify           " << OrinName()
        << " only: after the write, read the table back and compare\n"
        << "  --period S         exchange period in seconds, 0.5 to 60 (whole tenths): a request\n"
           "                     is sent again after S seconds without an answer, three times at\n"
           "                     most; default: TIME_INTERVAL of section General of table.ini\n"
           "                     beside the program (milliseconds), else 7\n"
           "  FILE               a text table file (header, level TAB volume lines, \"-\")\n"
           "\n"
           "write: the file is read as \"open\" reads it, resampled at the step. The program's\n"
           "closing message is printed, with exit status 0 when it says the table was written:\n"
        << "\"" << rs::Text(rs::Id::GaugeWriteDone) << "\"\n"
        << "Any other message goes to standard error, with exit status 1. With --verify the\n"
           "comparison follows; a table that differs is reported on standard error with exit\n"
           "status 1.\n"
           "\n"
        << "read: the table of an " << OrinName()
        << " gauge (two stop bits) is printed as \"generate\" prints\n"
           "rows (index, level, volume, K, percent), or with -o saved as a text table file.\n"
           "\n"
        << "access: sets the access level of an " << OrinName()
        << " gauge. The administrator's code is\n"
           "taken from --code, else from the environment variable LIVEX_ACCESS_CODE, else from\n"
           "ACCESS_CODE of section General of table.ini beside the program (default 8051);\n"
           "it is never printed. Prefer the environment variable: a command line is visible\n"
           "to other users of the system.\n";
}

// Takes any of three spellings: the marking on the device, the interface language's name, or the
// enumerator's number. The comparison is exact, so letter case and stray spaces count.
std::optional<gauge::GaugeType> ParseGaugeType(const std::string& text) {
    for (const gauge::GaugeType type : gauge::kGaugeTypes) {
        if (text == gauge::GaugeTypeMarking(type) || text == gauge::GaugeTypeName(type) ||
            text == std::to_string(static_cast<int>(type)))
            return type;
    }
    return std::nullopt;
}

// The level step between the file's first two points, as wide as the difference of two
// 32-bit levels can be; nothing when it has no such step.
std::optional<std::int64_t> FirstStep(const std::string& file, char decimalSeparator) {
    // Three lines are the least that can work: the heading and two points.
    const auto lines = ReadTextFileLines(file);
    if (!lines || lines->size() < 3)
        return std::nullopt;
    // Held in 64 bits because the difference of two 32-bit levels may not fit in 32: 2147483647 -
    // (-2147483648) is 4294967295.
    std::int64_t levels[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::string line = NormalizeNumberText((*lines)[1 + i], decimalSeparator);
        const auto level = numtext::ParseInt(line.substr(0, line.find('\t')));
        if (!level)
            return std::nullopt;
        levels[i] = *level;
    }
    // Equal or falling levels give no step, so a caller never gets one below 1.
    if (levels[1] - levels[0] < 1)
        return std::nullopt;
    return levels[1] - levels[0];
}

// Checks the options first, then opens the file at the step, prepares the data to send and runs
// the write over the port. With --verify a second exchange on the same session reads the table
// back for comparison. Nothing is sent to the gauge until the options, the file and the prepared
// data have all been accepted.
int Write(const std::vector<std::string>& args, const CliContext& context) {
    // The first argument is the word "write" and the last is the file, so at least two are needed,
    // and the parsing below leaves both out.
    if (args.size() < 2 || args.back().rfind("-", 0) == 0)
        return GaugeUsageError("the table file comes last");
    std::string error;
    // The last list names the options that must be given; they are read below without a fallback.
    const auto options = Options::Parse({args.begin() + 1, args.end() - 1},
                                        {"--port",
                                         "--type",
                                         "--address",
                                         "--stop-bits",
                                         "--step",
                                         kPeriodOption,
                                         {"--verify", CommandOption::Kind::Switch}},
                                        error, {"--port", "--type", "--address"});
    if (!options)
        return GaugeUsageError(error);
    const bool verify = options->Has("--verify");
    const auto periodMs = PeriodOption(*options);
    if (!periodMs)
        return GaugeUsageError(periodMs.error().message);
    const auto type = ParseGaugeType(options->Get("--type"));
    if (!type)
        return GaugeUsageError("--type is " + GaugeTypeList() + " or 0 to 3");
    if (verify && *type != gauge::GaugeType::Orin)
        return GaugeUsageError("--verify reads back " + OrinName() + " gauges only");
    // The valid range depends on the gauge type, so the type has to be parsed before the address.
    const auto address =
        gauge::ParseAddress(*type, QString::fromStdString(options->Get("--address")));
    if (!address)
        return GaugeUsageError("--address is not an address of that gauge type");
    const auto settings = gauge::ParsePortSettings(
        QString::fromStdString(options->Get("--port")), QString::number(gauge::kLineBaudRate),
        QString::fromStdString(options->Get("--stop-bits", "1")));
    if (!settings)
        return GaugeUsageError("--stop-bits is 1 or 2");

    const std::string file = args.back();
    const char sep = context.decimalSeparator;
    // Stays empty when there is no --step and the file shows no usable step of its own.
    std::optional<std::int32_t> step;
    if (options->Has("--step")) {
        step = numtext::ParseInt(options->Get("--step"));
        if (!step || *step < 1)
            return GaugeUsageError("--step takes a whole number of at least 1");
    } else if (const auto firstStep = FirstStep(file, sep)) {
        // Checked before the cast below, which would otherwise narrow the value. Levels
        // -2147483648 and 0, for example, give a step of 2147483648, one more than fits.
        constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
        if (*firstStep > largest)
            return ExitRefused(rs::Format(rs::Id::GaugeFileStepTooLarge, {*firstStep, largest}));
        step = static_cast<std::int32_t>(*firstStep);
    }
    Application& app = *context.app;
    FileProgress quiet;
    // Without a step of its own the file cannot hold two points; the reader says so.
    auto opening = app.OpenTextTable(file, step.value_or(1), quiet);
    if (!opening.load.outcome)
        return ExitRefused(opening.load.outcome.error().message);
    // The application takes over the table here, so this must come before app.table() and
    // WriteInputsFor. Only the table is moved out; opening.load is still read for the heading's
    // texts.
    app.ShowOpenedTable(std::move(opening.table));
    TankFields fields;
    fields.texts.height = opening.load.header->heightText;
    fields.texts.fullVolume = opening.load.header->fullVolumeText;
    const CalibrationTable& table = app.table();
    gauge::PreparationResult prepared = gauge::PrepareWrite(app.WriteInputsFor(fields));
    if (!prepared.data)
        return ExitRefused(prepared.message);

    // Built before the write because it takes the heading from prepared.data, which is moved into
    // the exchange below. It is made for every gauge type, but used for a read-back only under
    // --verify.
    gauge::ReadBackVerification verification(table, gauge::OrinTableHeader(*prepared.data),
                                             *address, sep);
    // One session and one link state serve both the write and the read-back.
    GaugeSession session(*periodMs);
    gauge::LinkState link;
    const GaugeRun written =
        session.Run(std::make_unique<gauge::WriteExchange>(std::move(*prepared.data), *type,
                                                           *address, link, session.Timings(), sep),
                    *settings);
    // The write's own message is printed before any comparison, and its status is the result
    // unless a read-back follows. WriteEnded has to be called before Due is asked, since it passes
    // on how the write ended.
    const int status = PrintGaugeRun(written, std::cout);
    verification.WriteEnded(written.completed);
    if (!verify || !verification.Due())
        return status;
    // The read-back goes over the line of the write; its own closing message gives way to
    // the comparison.
    GaugeRun read = session.Run(verification.MakeRead(link, session.Timings()), *settings);
    // A read that broke off leaves nothing to compare, so its messages and status are the result,
    // even though the write itself went through.
    if (!read.completed)
        return PrintGaugeRun(read, std::cout);
    // The test guards pop_back, which is undefined on an empty list.
    if (!read.messages.empty())
        read.messages.pop_back();
    // The remaining messages of the read go to standard error, apart from the verdict that
    // follows.
    for (const GaugeMessage& message : read.messages)
        std::cerr << message.text << "\n";
    const gauge::ShowMessage judged = verification.Judge();
    // The exit status now comes from the comparison, not from the write.
    return PrintGaugeMessage({judged.kind, judged.text}, std::cout);
}

// Picks the command by the first argument and passes the arguments on whole, so each command skips
// its own name when it parses. No arguments, or an unknown word, end in the usage error at the
// bottom.
int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (WantsHelp(args)) {
        Help(std::cout);
        return kExitOk;
    }
    if (!args.empty() && args.front() == "write")
        return Write(args, context);
    if (!args.empty() && args.front() == "read")
        return GaugeRead(args, context);
    if (!args.empty() && args.front() == "access")
        return GaugeAccess(args, context);
    return GaugeUsageError("the gauge commands are write, read and access");
}

} // namespace

const Command& GaugeCommand() {
    static const Command command = {
        "gauge", "write a table into a gauge, read it back, set the access level", Help, Run};
    return command;
}
