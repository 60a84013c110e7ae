/*
 * Turns the command line into SimOptions, or into the message of the first thing that could not be
 * understood. ParseOptions registers the names in kFlags and kValued and lets Qt split the
 * arguments; ReadOptions then converts the values and checks them against each other. Its order
 * matters: the type decides the default address, and the list of gauges must be settled before the
 * dead ones are looked up in it. ParsePoke reads the standard-input command with the same byte
 * parser as --stuck-byte.
 */
#include "tools/gauge-sim/SimOptions.h"

#include "core/NumberText.h"
#include "gauge/Commands.h"
#include "gauge/GaugeType.h"

#include <QCommandLineParser>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace gaugesim {
namespace {

// Accepts only a whole, non-negative number: from_chars must succeed and stop at the very end, so
// "12x", "+5", "-3" and a number too large for int all fail. value may have been changed even on
// failure ("12x" leaves 12 in it), so use it only when the result is true.
bool ParseNumber(const std::string& text, int& value, int base = 10) {
    std::string_view digits = text;
    if (base == 16 && (digits.starts_with("0x") || digits.starts_with("0X"))) {
        // from_chars does not know the 0x prefix and would stop at the x. With base 16 both "5A"
        // and "0x5A" give 90.
        digits.remove_prefix(2);
    }
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return error == std::errc() && end == digits.data() + digits.size() && value >= 0;
}

// Decimal, or hexadecimal with 0x.
bool ParseAnyBase(const std::string& text, int& value) {
    // The prefix alone decides the base: "10" is ten and "0x10" is sixteen, while "5A" without a
    // prefix is refused.
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    return ParseNumber(text, value, hex ? 16 : 10);
}

// The short names, the English names and the markings on the devices (in Cyrillic).
bool ParseType(const std::string& text, gauge::GaugeType& type) {
    // The match is exact, including case, so "Orin" is not found here although "orin" and "ORIN"
    // are.
    static const std::map<std::string, gauge::GaugeType> names{
        {"orin", gauge::GaugeType::Orin},       {"ORIN", gauge::GaugeType::Orin},
        {"b204", gauge::GaugeType::Uzk310B204}, {"UZK-310-B204", gauge::GaugeType::Uzk310B204},
        {"uzk400", gauge::GaugeType::Uzk400},   {"UZK-400", gauge::GaugeType::Uzk400},
        {"b211", gauge::GaugeType::Uzk310B211}, {"UZK-310-B211", gauge::GaugeType::Uzk310B211}};
    if (const auto found = names.find(text); found != names.end()) {
        type = found->second;
        return true;
    }
    for (const gauge::GaugeType marked : gauge::kGaugeTypes) {
        if (text == gauge::GaugeTypeMarking(marked)) {
            type = marked;
            return true;
        }
    }
    return false;
}

// "ADDRESS<separator>BYTE", each decimal or 0x hex: a byte of the "ОРИН" table area.
std::optional<Poke> ParseByteAt(const std::string& text, char separator) {
    // Splits at the first separator; a second one would end up in the value and make it fail.
    // "0x10=255" gives address 16 and value 255, while "0x10=256" is refused. The ranges are
    // checked while both are still int, so the casts below lose nothing.
    const auto split = text.find(separator);
    int a = 0;
    int v = 0;
    if (split == std::string::npos || !ParseAnyBase(text.substr(0, split), a) ||
        !ParseAnyBase(text.substr(split + 1), v) || a > 0xFFFF || v > 0xFF) {
        return std::nullopt;
    }
    return Poke{static_cast<std::size_t>(a), static_cast<std::uint8_t>(v)};
}

// A list of gauge addresses, "1,2,3", of an option that may be given more than once; the
// message of the first entry that is not an address, or nothing.
std::string ReadAddressList(const QStringList& values, const char* option,
                            std::vector<std::uint8_t>& addresses) {
    // values holds one string for each use of the option, so "1,2" followed by "3" reads the same
    // as "1,2,3". Duplicates are kept, and the caller decides whether they matter.
    for (const QString& value : values) {
        for (const QString& entry : value.split(QLatin1Char(','))) {
            int address = 0;
            // An empty entry, as after a trailing comma, is no number and is reported too. A list
            // that passes therefore holds at least one address for each use of the option.
            if (!ParseNumber(entry.trimmed().toStdString(), address) || address > 254)
                return "--" + std::string(option) +
                       ": not an address 0 to 254: " + entry.toStdString();
            addresses.push_back(static_cast<std::uint8_t>(address));
        }
    }
    return {};
}

// The options without a value and those with one; "help" and "verbose" have a short name.
constexpr const char* kFlags[] = {"help",         "verbose",  "silent",       "refuse-count",
                                  "zero-written", "ask-code", "refuse-access"};
// A name must stand in one of these two arrays for the parser to know it. A new option needs its
// entry here, its reading in ReadOptions and its lines in HelpText.
constexpr const char* kValued[] = {"type",          "address",      "device",        "baud",
                                   "link",          "dump",         "delay",         "drop-every",
                                   "corrupt-every", "repeat-every", "split",         "stuck-byte",
                                   "point-limit",   "status",       "block-result",  "access-code",
                                   "ask-value",     "addresses",    "refuse-address"};

QStringList OptionNames(const char* name) {
    QStringList names{QString::fromLatin1(name)};
    // The short name is the first letter, giving "h" and "v". The other options get none;
    // "device", "dump" and "delay", for instance, would all claim "d".
    if (std::string_view(name) == "help" || std::string_view(name) == "verbose")
        names.prepend(names.front().left(1));
    return names;
}

// How an option is written on the command line: "-v", "--verbose".
std::string Written(const QString& name) {
    return (name.size() == 1 ? "-" : "--") + name.toStdString();
}

// Reads what `parser` found into `o`; the message of the first option that does not read,
// or nothing.
std::string ReadOptions(const QCommandLineParser& parser, SimOptions& o) {
    const auto has = [&](const char* name) {
        return parser.isSet(QString::fromLatin1(name));
    };
    const auto text = [&](const char* name) {
        return parser.value(QString::fromLatin1(name)).toStdString();
    };
    o.help = has("help");
    o.verbose = has("verbose");
    o.faults.silent = has("silent");
    o.gauge.refusePointCount = has("refuse-count");
    o.gauge.reportZeroWritten = has("zero-written");
    o.gauge.refuseAccess = has("refuse-access");
    // Set before --ask-value is read, so a value given there replaces this one when both options
    // are used.
    if (has("ask-code"))
        o.gauge.askValue = gauge::kValueAskedAccessCode;
    // These need no has() check: the parser gives an empty string for an option that was not used,
    // which already means "none" for these fields.
    o.device = text("device");
    o.linkPath = text("link");
    o.dumpPath = text("dump");
    // The type has to be read before the address, whose default depends on it.
    if (has("type") && !ParseType(text("type"), o.gauge.type))
        return "unknown gauge type: " + text("type");

    // Each number starts from the value that applies without its option, so the assignments after
    // the loop can run whether or not the option was given.
    int address = gauge::AddressesOf(o.gauge.type).preselected;
    int pointLimit = 0, status = o.gauge.dataStatus, blockResult = o.gauge.blockResult;
    int askValue = 0;
    struct Number {
        const char* name;
        int* value;
        int base;
    };
    // One row for each numeric option: its name, where the value goes and its base. The rows with
    // base 16 read hexadecimal even without a prefix, so "--status 10" means 0x10. If several
    // values are wrong, the first in this order is reported.
    const Number numbers[] = {{"address", &address, 10},
                              {"baud", &o.baudRate, 10},
                              {"delay", &o.faults.delayMs, 10},
                              {"drop-every", &o.faults.dropEvery, 10},
                              {"corrupt-every", &o.faults.corruptEvery, 10},
                              {"repeat-every", &o.faults.repeatEvery, 10},
                              {"split", &o.faults.splitBytes, 10},
                              {"point-limit", &pointLimit, 10},
                              {"status", &status, 16},
                              {"block-result", &blockResult, 16},
                              {"ask-value", &askValue, 16}};
    for (const auto& [name, value, base] : numbers) {
        if (has(name) && !ParseNumber(text(name), *value, base))
            return "--" + std::string(name) + ": not a number: " + text(name);
    }
    // ParseNumber has already refused negative numbers, so only the upper bound is left to check
    // before the cast to a byte.
    if (address > 254)
        return "address above 254";
    o.gauge.address = static_cast<std::uint8_t>(address);
    // Assigned only when given, because 0 is a limit of its own and must stay distinct from having
    // no limit.
    if (has("point-limit"))
        o.gauge.pointLimit = pointLimit;
    o.gauge.dataStatus = static_cast<std::uint8_t>(status);
    o.gauge.blockResult = static_cast<std::uint8_t>(blockResult);
    if (has("ask-value"))
        o.gauge.askValue = static_cast<std::uint8_t>(askValue);

    if (has("addresses")) {
        if (has("address"))
            return "--address and --addresses exclude each other";
        if (const std::string error = ReadAddressList(parser.values(QStringLiteral("addresses")),
                                                      "addresses", o.addresses);
            !error.empty())
            return error;
        // The set drops equal entries, so a smaller size shows a repeat: 1,2,1 gives 2 against 3.
        // Two gauges at one address would both answer a request, while GaugeLine counts on at most
        // one doing so.
        if (std::set<std::uint8_t>(o.addresses.begin(), o.addresses.end()).size() !=
            o.addresses.size())
            return "--addresses names an address twice";
        // front() exists, as ReadAddressList lets no empty list through for an option that was
        // given. GaugeLine replaces this address with each gauge's own.
        o.gauge.address = o.addresses.front();
    } else {
        // A single gauge also goes into the list, so the code below and GaugeLine need no separate
        // case for it.
        o.addresses = {o.gauge.address};
    }
    std::vector<std::uint8_t> dead;
    if (const std::string error = ReadAddressList(parser.values(QStringLiteral("refuse-address")),
                                                  "refuse-address", dead);
        !error.empty())
        return error;
    // Naming a dead gauge twice does no harm, as deadAddresses is a set, but an address without a
    // gauge is reported rather than ignored.
    for (const std::uint8_t silent : dead) {
        if (std::ranges::find(o.addresses, silent) == o.addresses.end())
            return "--refuse-address " + std::to_string(silent) + " is no gauge on the line";
        o.deadAddresses.insert(silent);
    }

    if (has("stuck-byte")) {
        const auto stuck = ParseByteAt(text("stuck-byte"), '=');
        if (!stuck)
            return "--stuck-byte takes ADDRESS=BYTE: " + text("stuck-byte");
        o.gauge.stuckByte = std::pair{stuck->address, stuck->value};
    }
    if (has("access-code")) {
        // The decimal separator is fixed as a point. Infinity and NaN are refused, as neither can
        // serve as a code to compare with.
        const auto code = numtext::ParseFloat(text("access-code"), '.');
        if (!code || !std::isfinite(*code))
            return "--access-code needs a number"; // the code itself is not shown
        o.gauge.accessCode = static_cast<float>(*code);
    }
    return {};
}

} // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    QCommandLineParser parser;
    for (const char* name : kFlags)
        parser.addOption(QCommandLineOption(OptionNames(name)));
    for (const char* name : kValued)
        parser.addOption(QCommandLineOption(OptionNames(name), {}, QStringLiteral("value")));
    QStringList arguments;
    // The program name in argv[0] is passed on too: parse() takes the first entry as that name and
    // does not read it as an argument.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    ParsedOptions parsed;
    // parse() only returns false on an error, where process() would print a message and end the
    // program itself. Errors other than unknown names, such as a missing value, come from
    // errorText().
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        parsed.error = unknown.isEmpty() ? parser.errorText().toStdString()
                                         : "unknown option: " + Written(unknown.first());
    } else if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        parsed.error = "unexpected argument: " + extra.first().toStdString();
    } else {
        // On an error the options are filled only up to the point where reading stopped, so they
        // count only when error is empty.
        parsed.error = ReadOptions(parser, parsed.options);
    }
    return parsed;
}

std::optional<Poke> ParsePoke(const std::string& line) {
    std::istringstream words(line);
    std::string command, address, value, rest;
    // rest catches a fourth word, so "poke 1 2 3" is refused. A missing word leaves its string
    // empty, which ParseByteAt then fails to read as a number.
    words >> command >> address >> value >> rest;
    if (command != "poke" || !rest.empty()) {
        return std::nullopt;
    }
    // Words read with >> contain no spaces, so the only space is the one added here and the split
    // falls between the two.
    return ParseByteAt(address + ' ' + value, ' ');
}

std::string HelpText() {
    // A raw string, printed just as it is laid out here. The option names and defaults in it are
    // written by hand and have to follow kFlags, kValued and the defaults in the code.
    return R"HELP(gauge-sim: a level gauge on a serial line, for demonstrations, training and tests.

It answers table writes (and the reads and access-level requests of "ORIN") exactly as
a gauge of the chosen type does, and keeps what was written so it can be shown.

Usage: gauge-sim [options]

By default a new pseudo-terminal is opened and its path is printed on the first line of
the output; give that path to the program as the port. With --device the simulator
answers on a serial device instead (e.g. one end of a null-modem cable).

Gauge:
  --type TYPE         orin (ORIN, default), b204 (UZK-310-B204), uzk400 (UZK-400),
                      b211 (UZK-310-B211); the names in capitals and the marking on
                      the device (in Cyrillic) are taken as well
  --address N         gauge address (default: the one the program preselects:
                      1, or 0 for UZK-310-B204)
  --addresses A,B,... several gauges of the type on the one line, one at each
                      address, each with its own memory (instead of --address)
  --refuse-address N  the gauge at address N never answers, as a gauge that has
                      failed or is cut off (the host reports it as not answering);
                      may be given more than once or as a list

Line:
  --device PATH       answer on this serial device instead of a pseudo-terminal
  --baud N            baud rate of the device (default 19200)
  --link PATH         also make PATH a symbolic link to the pseudo-terminal

What the gauge answers:
  --refuse-count      ORIN: refuse the point count (the table stays unwritten)
  --zero-written      ORIN: answer every memory write with "0 bytes written"
  --stuck-byte A=B    ORIN: the table-area cell at address A always holds byte B (decimal
                      or 0x hex), as a faulty memory cell; a read-back finds the difference
  --point-limit N     UZK-310: answer 0xFF (point limit) to tables of more than N points
  --status HEX        UZK-310: status of accepted frames (default 5A)
  --block-result HEX  UZK-400: result byte of answers (default 04 = accepted)
  --access-code C     ORIN: the administrator's access code the gauge checks
                      (default: the code gauges are shipped with)
  --ask-code          ORIN: answer an administrator request by asking for the code
                      again (0x20 with 0xF5), then check the code sent
  --ask-value HEX     ORIN: answer an administrator request by asking for this value
  --refuse-access     ORIN: refuse every access level (status 0x00)

Faults on the line (N counts replies from 1):
  --silent            never answer
  --drop-every N      lose every Nth reply
  --delay MS          answer MS milliseconds late
  --split N           send replies in pieces of N bytes, a little apart
  --repeat-every N    send every Nth reply twice
  --corrupt-every N   damage the checksum of every Nth reply

Output:
  --dump FILE         write the gauge's memory to FILE on exit
  --verbose, -v       show every request and reply on standard error
  -h, --help          this text

Commands on standard input: "dump" prints the gauge's memory, "poke ADDRESS BYTE"
changes a byte of the ORIN table area (decimal or 0x hex; answered "poked"), "quit" ends.
The verbose output masks the access code of access-level requests.
Memory dump lines: "type", "address", then for ORIN "parameter 0xNN value",
"table-area HEX" and "access-level none|user|administrator"; for UZK-310 "header ..."
and "points ..."; for UZK-400 "image HEX" and "finish height=(0.1 mm) volume=(0.01 m³)".
With several gauges each one's lines follow in the order of --addresses, and "poke"
changes the byte in every gauge.
)HELP";
}

} // namespace gaugesim
