#include "tools/gauge-sim/SimOptions.h"

#include "core/NumberText.h"
#include "gauge/Commands.h"
#include "gauge/GaugeType.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace gaugesim {
namespace {

bool ParseNumber(const std::string& text, int& value, int base = 10) {
    std::string_view digits = text;
    if (base == 16 && (digits.starts_with("0x") || digits.starts_with("0X"))) {
        digits.remove_prefix(2);
    }
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return error == std::errc() && end == digits.data() + digits.size() && value >= 0;
}

// Decimal, or hexadecimal with 0x.
bool ParseAnyBase(const std::string& text, int& value) {
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    return ParseNumber(text, value, hex ? 16 : 10);
}

// The short names, the English names and the markings on the devices (in Cyrillic).
bool ParseType(const std::string& text, gauge::GaugeType& type) {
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
    const auto split = text.find(separator);
    int a = 0;
    int v = 0;
    if (split == std::string::npos || !ParseAnyBase(text.substr(0, split), a) ||
        !ParseAnyBase(text.substr(split + 1), v) || a > 0xFFFF || v > 0xFF) {
        return std::nullopt;
    }
    return Poke{static_cast<std::size_t>(a), static_cast<std::uint8_t>(v)};
}

} // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    SimOptions& o = parsed.options;
    bool addressGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                parsed.error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const auto number = [&](int& out, int base = 10) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            if (!ParseNumber(text, out, base)) {
                parsed.error = arg + ": not a number: " + text;
                return false;
            }
            return true;
        };
        std::string text;
        int n = 0;
        bool ok = true;
        if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "--type") {
            ok = value(text);
            if (ok && !ParseType(text, o.gauge.type)) {
                parsed.error = "unknown gauge type: " + text;
                ok = false;
            }
        } else if (arg == "--address") {
            ok = number(n);
            if (ok && n > 254) {
                parsed.error = "address above 254";
                ok = false;
            }
            o.gauge.address = static_cast<std::uint8_t>(n);
            addressGiven = true;
        } else if (arg == "--device") {
            ok = value(o.device);
        } else if (arg == "--baud") {
            ok = number(o.baudRate);
        } else if (arg == "--link") {
            ok = value(o.linkPath);
        } else if (arg == "--dump") {
            ok = value(o.dumpPath);
        } else if (arg == "--verbose" || arg == "-v") {
            o.verbose = true;
        } else if (arg == "--silent") {
            o.faults.silent = true;
        } else if (arg == "--drop-every") {
            ok = number(o.faults.dropEvery);
        } else if (arg == "--corrupt-every") {
            ok = number(o.faults.corruptEvery);
        } else if (arg == "--repeat-every") {
            ok = number(o.faults.repeatEvery);
        } else if (arg == "--delay") {
            ok = number(o.faults.delayMs);
        } else if (arg == "--split") {
            ok = number(o.faults.splitBytes);
        } else if (arg == "--refuse-count") {
            o.gauge.refusePointCount = true;
        } else if (arg == "--zero-written") {
            o.gauge.reportZeroWritten = true;
        } else if (arg == "--stuck-byte") {
            ok = value(text);
            const auto stuck = ok ? ParseByteAt(text, '=') : std::nullopt;
            if (ok && !stuck) {
                parsed.error = "--stuck-byte takes ADDRESS=BYTE: " + text;
                ok = false;
            }
            if (stuck)
                o.gauge.stuckByte = std::pair{stuck->address, stuck->value};
        } else if (arg == "--point-limit") {
            ok = number(n);
            o.gauge.pointLimit = n;
        } else if (arg == "--status") {
            ok = number(n, 16);
            o.gauge.dataStatus = static_cast<std::uint8_t>(n);
        } else if (arg == "--access-code") {
            ok = value(text);
            const auto code = ok ? numtext::ParseFloat(text, '.') : std::nullopt;
            if (ok && (!code || !std::isfinite(*code))) {
                parsed.error = "--access-code needs a number"; // the text itself is not shown
                ok = false;
            } else if (ok) {
                o.gauge.accessCode = static_cast<float>(*code);
            }
        } else if (arg == "--ask-code") {
            o.gauge.askValue = gauge::kValueAskedAccessCode;
        } else if (arg == "--ask-value") {
            ok = number(n, 16);
            o.gauge.askValue = static_cast<std::uint8_t>(n);
        } else if (arg == "--refuse-access") {
            o.gauge.refuseAccess = true;
        } else if (arg == "--block-result") {
            ok = number(n, 16);
            o.gauge.blockResult = static_cast<std::uint8_t>(n);
        } else {
            parsed.error = "unknown option: " + arg;
            ok = false;
        }
        if (!ok) {
            return parsed;
        }
    }
    if (!addressGiven) {
        o.gauge.address = static_cast<std::uint8_t>(gauge::AddressesOf(o.gauge.type).preselected);
    }
    return parsed;
}

std::optional<Poke> ParsePoke(const std::string& line) {
    std::istringstream words(line);
    std::string command, address, value, rest;
    words >> command >> address >> value >> rest;
    if (command != "poke" || !rest.empty()) {
        return std::nullopt;
    }
    return ParseByteAt(address + ' ' + value, ' ');
}

std::string HelpText() {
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
)HELP";
}

} // namespace gaugesim
