#pragma once
// The simulator's command line, read with QCommandLineParser.

#include "tools/gauge-sim/ReplyFaults.h"
#include "tools/gauge-sim/SimulatedGauge.h"

#include <optional>
#include <set>
#include <string>

namespace gaugesim {

struct SimOptions {
    GaugeBehaviour gauge;
    // The gauges on the line, one at each address (all of gauge's type and behaviour): at
    // least one, gauge.address alone unless --addresses names more.
    std::vector<std::uint8_t> addresses;
    // Gauges that never answer (--refuse-address), each one of `addresses`.
    std::set<std::uint8_t> deadAddresses;
    FaultOptions faults;
    std::string device;   // a serial device to answer on; empty: a new pseudo-terminal
    int baudRate = 19200; // for a serial device
    std::string linkPath; // a symbolic link to the pseudo-terminal
    std::string dumpPath; // the gauge's memory is written here on exit
    bool verbose = false;
    bool help = false;
};

struct ParsedOptions {
    SimOptions options;
    std::string error; // empty when the command line was understood
};

ParsedOptions ParseOptions(int argc, const char* const* argv);
std::string HelpText();

// The standard-input command "poke ADDRESS BYTE" (decimal, or hex with 0x): one byte of the
// "ОРИН" table area changed, so that a read shows a table other than the one written.
struct Poke {
    std::size_t address;
    std::uint8_t value;
};
std::optional<Poke> ParsePoke(const std::string& line);

} // namespace gaugesim
