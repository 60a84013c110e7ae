#pragma once
// Gauge exchanges run from the command line: the Qt event loop, the serial port and the
// exchange timer that the exchanges need, and the command line's choice of port and period.

#include "cli/Options.h"
#include "core/Refusal.h"
#include "gauge/Exchange.h"
#include "gauge/link/GaugePort.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CliContext;

struct GaugeMessage {
    gauge::MessageKind kind;
    std::string text;
};

// What an exchange run from the command line came to.
struct GaugeRun {
    std::vector<GaugeMessage> messages; // in the order they were raised
    bool completed = false;             // the table written or read, the level set
};

// Runs exchanges in a Qt event loop: the command's application when it has one, else one of
// the session's own.
class GaugeSession {
public:
    // `periodMs`: the exchange period of the command line; without one, TIME_INTERVAL of
    // table.ini beside the program, as the window takes it (a value outside 0.5 to 60 s, or
    // none, gives 7 s).
    explicit GaugeSession(std::optional<int> periodMs);
    ~GaugeSession();

    // The intervals the exchanges of this session are to be made with.
    const gauge::ExchangeTimings& Timings() const;

    // The exchange timer back at the session's period. After an exchange has ended with a
    // result the timer keeps a longer interval (as the write dialog's does); an exchange with
    // another gauge starts afresh.
    void RestorePeriod();

    // Runs the exchange to its end.
    GaugeRun Run(std::unique_ptr<gauge::Exchange> exchange, const gauge::PortSettings& settings);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Prints a message where it belongs: an information on `out`, anything else on standard
// error. Returns the exit status it stands for.
int PrintGaugeMessage(const GaugeMessage& message, std::ostream& out);

// Prints the messages of a run: the closing message of a completed exchange on `out`, every
// other message on standard error. Returns 0 for a completed exchange, else 1.
int PrintGaugeRun(const GaugeRun& run, std::ostream& out);

// The serial line of "ОРИН" gauges at 19200 baud.
gauge::PortSettings OrinLine(const std::string& port, bool twoStopBits);

// The option of every gauge command that sets the exchange period.
inline constexpr const char* kPeriodOption = "--period";

// The --period in seconds as milliseconds (whole tenths, as the period dialog takes it):
// nothing when the option is not given; refused when its value is not 0.5 to 60 seconds.
Result<std::optional<int>> PeriodOption(const Options& options);

// What an exchange with an "ОРИН" gauge is given: the period and the gauge's --address.
struct OrinExchangeOptions {
    std::optional<int> periodMs;
    std::uint8_t address = 0;
};
// Refused with the usage text of the first option that is wrong.
Result<OrinExchangeOptions> ReadOrinExchangeOptions(const Options& options);

// The usage error of "livex-cli gauge".
int GaugeUsageError(const std::string& message);

int GaugeRead(const std::vector<std::string>& args, const CliContext& context);
int GaugeAccess(const std::vector<std::string>& args, const CliContext& context);
