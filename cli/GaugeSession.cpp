/*
 * Runs a gauge exchange to its end as one blocking call: the driver is started, a local event loop
 * turns until the driver reports the end, and the messages raised meanwhile come back with the
 * outcome. The application, timings, port and driver live together for the whole session, so
 * several exchanges can share them. The option functions turn the command line into the period,
 * address and port settings a session needs, and the print functions turn its outcome into output
 * and an exit status.
 */
#include "cli/GaugeSession.h"

#include "cli/Command.h"
#include "cli/ProgramFiles.h"
#include "core/NumberText.h"
#include "gauge/ExchangePeriod.h"
#include "gauge/link/ExchangeDriver.h"
#include "gauge/link/PortChoices.h"
#include "gauge/link/SerialGaugePort.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <iostream>

namespace {

// The exchange period of the settings beside the program, read once the application exists.
int SettingsPeriodMs() {
    const Settings settings = CliSettings();
    return static_cast<int>(settings.exchangePeriodMs());
}

} // namespace

// Members are built in the order declared, whatever the constructor's list suggests, and destroyed
// in reverse: the driver goes before the port it was given, and the application goes last.
struct GaugeSession::Parts {
    explicit Parts(std::optional<int> periodMs)
        : timings{periodMs ? *periodMs : SettingsPeriodMs(),
                  gauge::ExchangeTimings{}.finishingTickMs,
                  gauge::ExchangeTimings{}.afterFinishMs} {}

    // The command's own application (a GUI one, for a report) when it has made one.
    static std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
        // Qt allows one application object per process. With null here the session uses the
        // existing one and does not own it.
        if (QCoreApplication::instance() != nullptr)
            return nullptr;
        return std::make_unique<QCoreApplication>(argc, argv);
    }

    // QCoreApplication keeps references to argc and argv, so they are members declared before it
    // and outlive it. The name takes 9 characters and its terminator, hence 10.
    int argc = 1;
    char name[10] = "livex-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application = MakeApplication(argc, argv);
    gauge::ExchangeTimings timings; // after the application: the settings are found through it
    gauge::SerialGaugePort port;
    gauge::ExchangeDriver driver{port, timings};
};

GaugeSession::GaugeSession(std::optional<int> periodMs)
    : parts_(std::make_unique<Parts>(periodMs)) {}

// Defined here because unique_ptr can delete Parts only where the type is complete.
GaugeSession::~GaugeSession() = default;

const gauge::ExchangeTimings& GaugeSession::Timings() const {
    return parts_->timings;
}

void GaugeSession::RestorePeriod() {
    parts_->driver.SetExchangePeriod(parts_->timings.exchangePeriodMs);
}

GaugeRun GaugeSession::Run(std::unique_ptr<gauge::Exchange> exchange,
                           const gauge::PortSettings& settings) {
    GaugeRun run;
    QEventLoop loop;
    // Connected before the driver starts, so that messages raised while starting are kept too.
    const auto recording = QObject::connect(&parts_->driver, &gauge::ExchangeDriver::messageRaised,
                                            [&run](gauge::MessageKind kind, const QString& text) {
                                                run.messages.push_back({kind, text.toStdString()});
                                            });
    const auto ending = QObject::connect(&parts_->driver, &gauge::ExchangeDriver::finished,
                                         [&run, &loop](bool completed) {
                                             run.completed = completed;
                                             loop.quit();
                                         });
    // An exchange that did not start never enters the loop; completed then stays false.
    if (parts_->driver.Run(std::move(exchange), settings))
        loop.exec();
    // The driver outlives this call while the lambdas refer to its locals, so both connections
    // must end here.
    QObject::disconnect(recording);
    QObject::disconnect(ending);
    return run;
}

int PrintGaugeMessage(const GaugeMessage& message, std::ostream& out) {
    const bool result = message.kind == gauge::MessageKind::Information;
    (result ? out : std::cerr) << message.text << "\n";
    return result ? kExitOk : kExitFailure;
}

int PrintGaugeRun(const GaugeRun& run, std::ostream& out) {
    // Of three messages in a completed run, 0 and 1 go to standard error and 2 to `out`; in any
    // other run all three go to standard error.
    for (std::size_t i = 0; i < run.messages.size(); ++i) {
        // A completed exchange closes with its result; whatever came before it (a wrong
        // address in a reply, say) and every message of any other ending is a diagnostic.
        const bool result = run.completed && i + 1 == run.messages.size();
        (result ? out : std::cerr) << run.messages[i].text << "\n";
    }
    return run.completed ? kExitOk : kExitFailure;
}

gauge::PortSettings OrinLine(const std::string& port, bool twoStopBits) {
    gauge::PortSettings settings;
    settings.portName = QString::fromStdString(port);
    settings.stopBits = twoStopBits ? QSerialPort::TwoStop : QSerialPort::OneStop;
    return settings;
}

Result<std::optional<int>> PeriodOption(const Options& options) {
    if (!options.Has(kPeriodOption))
        return std::nullopt;
    // The parsed number is passed on untested; the entry's warning alone decides on a refusal. A
    // value of 2.5 comes back as 2500.
    const gauge::PeriodEntry entry =
        gauge::EnterPeriodSeconds(numtext::ParseAnySeparator(options.Get(kPeriodOption)), 0);
    if (entry.warning)
        return Refuse("--period is 0.5 to 60 seconds");
    return static_cast<int>(entry.timeIntervalMs);
}

Result<OrinExchangeOptions> ReadOrinExchangeOptions(const Options& options) {
    // The period is read first, so its message is the one given when both options are wrong. A
    // missing period is no error: the empty value travels on and makes the session take the
    // settings' period.
    const auto periodMs = PeriodOption(options);
    if (!periodMs)
        return std::unexpected(periodMs.error());
    const auto address = gauge::ParseAddress(gauge::GaugeType::Orin,
                                             QString::fromStdString(options.Get("--address")));
    if (!address)
        return Refuse("--address is 0 to 254");
    return OrinExchangeOptions{*periodMs, *address};
}

int GaugeUsageError(const std::string& message) {
    return UsageError("gauge", message);
}
