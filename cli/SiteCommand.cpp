// livex-cli site: a whole site commissioned in one pass. write: every gauge of the site's
// tanks, by line and address, gets its tank's table in force written (and with --verify read
// back and compared), one after the other over one serial port; each outcome is recorded in
// the registry and, with -o, printed into the commissioning report (PDF).

#include "application/Application.h"
#include "application/RegistryAccess.h"
#include "application/SiteCommissioning.h"
#include "cli/Command.h"
#include "cli/GaugeSession.h"
#include "cli/JsonOutput.h"
#include "cli/Options.h"
#include "reports/CommissioningReport.h"
#include "reports/ReportPdf.h"

#include <QDate>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <csignal>
#include <cstdlib>
#include <iostream>

namespace {

// volatile sig_atomic_t is the type the language lets a signal handler set while the main flow
// reads it.
volatile std::sig_atomic_t interrupted = 0;

// The handler only raises the flag, because little else is allowed inside a signal handler. The
// loop in Write looks at it between exchanges and cancels the pass there.
void Interrupt(int) {
    interrupted = 1;
}

void Help(std::ostream& out) {
    out << "livex-cli site write SITE --port P [--verify] [-o REPORT.pdf] [--json]\n"
           "                           [--stop-bits 1|2] [--period S]\n"
           "\n"
           "write: every gauge of every tank of SITE in the registry, taken by line and then\n"
           "address, gets the table revision in force of its tank written into it, one gauge\n"
           "after the other, all over the serial port P. Each gauge's outcome is recorded in\n"
           "the registry as a \"written\" event of its tank (registry history SITE TANK).\n"
           "A gauge whose tank has no table in force fails without anything being sent.\n"
           "\n"
           "  --port P           the serial device the site's gauges are reached through\n"
           "  --verify           after each write read the table back and compare (gauges\n"
           "                     that cannot be read back count as not checked)\n"
           "  -o REPORT.pdf      the commissioning report on A4: the site, the date, the user\n"
           "                     and each gauge's outcome, failures first\n"
           "  --json             one JSON object with each gauge's outcome on standard output\n"
           "  --stop-bits N      1 (default) or 2\n"
           "  --period S         exchange period in seconds, 0.5 to 60, as for gauge write\n"
           "\n"
           "Progress goes to standard error, a line per gauge. An interrupt (Ctrl+C) stops\n"
           "the pass before the next gauge; the gauges left are reported as not written.\n"
           "Exit status 0 when every gauge was written (and with --verify checked), 1 when\n"
           "any was not, 2 for a wrong command line.\n"
           "The registry is found as for livex-cli registry (LIVEX_REGISTRY for one run).\n";
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The keys "revision" and "checksum" appear together and only when the outcome has a revision
// number; "not_recorded" appears only when its text is not empty. A reader of the JSON has to test
// for these three keys, while the others are present for each gauge.
QJsonObject OutcomeJson(const CommissioningOutcome& outcome) {
    QJsonObject object{{"tank", Q(outcome.tankName)},
                       {"type", outcome.gaugeType},
                       {"line", Q(outcome.line)},
                       {"address", outcome.address},
                       {"result", Q(std::string(ResultWord(outcome.result)))},
                       {"succeeded", outcome.succeeded},
                       {"message", Q(outcome.message)},
                       {"at", Q(outcome.at)},
                       {"user", Q(outcome.user)}};
    if (outcome.revisionNumber) {
        object.insert("revision", *outcome.revisionNumber);
        object.insert("checksum", Q(outcome.checksum));
    }
    if (!outcome.notRecorded.empty())
        object.insert("not_recorded", Q(outcome.notRecorded));
    return object;
}

// Five fields parted by tabs: tank, line, address, result word, message. Tank T1 on line A at
// address 5 starts the line with T1, A and 5. The text about a missing registry record is not
// among them; it goes to standard error during the pass.
std::string OutcomeLine(const CommissioningOutcome& outcome) {
    return outcome.tankName + "\t" + outcome.line + "\t" + std::to_string(outcome.address) + "\t" +
           std::string(ResultWord(outcome.result)) + "\t" + outcome.message + "\n";
}

// Works in stages: check the command line, open the registry, plan the pass, run its exchanges one
// by one, then write the report and print the outcomes. Each check before the loop returns at
// once, so no exchange has been run when one of them fails.
int Write(const std::vector<std::string>& args, const CliContext& context) {
    // args[0] is the word "write", which Run has already matched, so the site is args[1]. A
    // leading dash means the name was left out: "write --port P" has three arguments, yet "--port"
    // stands where the site belongs.
    if (args.size() < 2 || args[1].starts_with("-"))
        return UsageError("site write", "the site's name comes first");
    std::string error;
    const auto options = Options::Parse({args.begin() + 2, args.end()},
                                        {"--port",
                                         "-o",
                                         "--stop-bits",
                                         kPeriodOption,
                                         {"--verify", CommandOption::Kind::Switch},
                                         {"--json", CommandOption::Kind::Switch}},
                                        error, {"--port"});
    if (!options)
        return UsageError("site write", error);
    const auto periodMs = PeriodOption(*options);
    if (!periodMs)
        return UsageError("site write", periodMs.error().message);
    // Compared as text, so only the exact words 1 and 2 pass; "01" is refused.
    const std::string stopBits = options->Get("--stop-bits", "1");
    if (stopBits != "1" && stopBits != "2")
        return UsageError("site write", "--stop-bits is 1 or 2");
    const bool json = options->Has("--json");
    // For refusals once the command line has been accepted. With --json the refusal also goes to
    // standard output as JSON, so a script reading it gets an object in this case too. The usage
    // errors above return without one.
    const auto refused = [json](const std::string& message) {
        if (json)
            PrintJson(JsonRefusal(message), std::cout);
        return ExitRefused(message);
    };

    // Fonts need a GUI application for the report; no display is needed to write a PDF.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps references to argc and argv, so these locals stay in scope for the
    // whole function. It is created even without -o.
    int argc = 1;
    char name[] = "livex-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    auto opened = OpenRegistry(context.app->settings());
    if (!opened)
        return refused(opened.error().message);
    // One session serves all the gauges: its timings go into the plan, and the loop below runs
    // each exchange through it.
    GaugeSession session(*periodMs);
    SiteCommissioning::Progress progress;
    // The index counts from 0 and is shown from 1, so index 0 of 12 prints as [1/12]. Progress
    // goes to standard error to keep standard output for the outcomes or the JSON object.
    progress.begun = [](int index, int count, const CommissionedGauge& gauge) {
        std::cerr << "[" << index + 1 << "/" << count << "] " << gauge.tank.name << "\t"
                  << gauge.gauge.line << "\t" << gauge.gauge.address << "\n";
    };
    progress.ended = [](int index, int count, const CommissioningOutcome& outcome) {
        std::cerr << "[" << index + 1 << "/" << count << "] " << ResultWord(outcome.result) << "\t"
                  << outcome.message << "\n";
        // A registry record that could not be made is told on a line of its own, apart from the
        // gauge's result.
        if (!outcome.notRecorded.empty())
            std::cerr << outcome.notRecorded << "\n";
    };
    auto planned = SiteCommissioning::Plan(
        **opened, args[1], {options->Has("--verify"), context.decimalSeparator, session.Timings()},
        std::move(progress));
    if (!planned)
        return refused(planned.error().message);
    SiteCommissioning& pass = **planned;

    // The one driver runs each exchange the pass hands out; an interrupt is honoured before
    // the next gauge.
    const gauge::PortSettings port = OrinLine(options->Get("--port"), stopBits == "2");
    // Cleared before the handler is installed. The other way round, a Ctrl+C arriving between the
    // two steps would be wiped out and the pass would go on.
    interrupted = 0;
    const auto previous = std::signal(SIGINT, Interrupt);
    // Each turn asks the pass for an exchange, runs it and reports its end back before asking
    // again. The pass decides what comes next; the loop ends only when it hands out no exchange.
    while (true) {
        // There is no break here: the pass is told to cancel and then still asked for its next
        // exchange. The flag stays raised, so Cancel may be called on several turns.
        if (interrupted)
            pass.Cancel();
        std::unique_ptr<gauge::Exchange> exchange = pass.NextExchange();
        if (!exchange)
            break;
        // Asked after NextExchange, since it concerns the exchange just handed out. The period is
        // restored only where a gauge begins; further exchanges with the same gauge go on without
        // it.
        if (pass.ExchangeBeginsGauge())
            session.RestorePeriod();
        // Ownership of the exchange passes to the session, so `exchange` is null from here on.
        const GaugeRun run = session.Run(std::move(exchange), port);
        // The session's messages are copied, in their order, into the message type the pass takes.
        std::vector<gauge::ShowMessage> messages;
        for (const GaugeMessage& message : run.messages)
            messages.push_back({message.kind, message.text});
        pass.ExchangeEnded(run.completed, messages);
    }
    // From here Ctrl+C acts as it did before the loop, also while the report is being written.
    std::signal(SIGINT, previous);

    // A report that cannot be written turns the status into failure, but the outcomes are still
    // printed. The JSON takes "succeeded" from the pass alone, so it can say true while the exit
    // status is kExitFailure.
    int status = pass.AllSucceeded() ? kExitOk : kExitFailure;
    // Reached after an interrupted pass as well, so the report then covers what the pass holds up
    // to that point.
    if (options->Has("-o")) {
        const auto lines = CommissioningReportLines(
            pass.ReportInputs(QDate::currentDate().toString(Qt::ISODate).toStdString()));
        if (const auto printed = PrintTextLinesToPdf(lines, Q(options->Get("-o"))); !printed) {
            std::cerr << printed.error().message << "\n";
            status = kExitFailure;
        }
    }
    if (json) {
        QJsonArray gauges;
        for (const CommissioningOutcome& outcome : pass.outcomes())
            gauges.append(OutcomeJson(outcome));
        PrintJson(
            {{"site", Q(pass.site().name)}, {"succeeded", pass.AllSucceeded()}, {"gauges", gauges}},
            std::cout);
    } else {
        for (const CommissioningOutcome& outcome : pass.outcomes())
            std::cout << OutcomeLine(outcome);
    }
    return status;
}

// Help is looked for first, so it wins over a missing or wrong subcommand. Write gets the
// arguments whole, with "write" still in front, and counts its positions from there.
int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (WantsHelp(args)) {
        Help(std::cout);
        return kExitOk;
    }
    if (!args.empty() && args.front() == "write")
        return Write(args, context);
    return UsageError("site", "the site command is write");
}

} // namespace

const Command& SiteCommand() {
    static const Command command = {"site", "commission a site: its gauges written in one pass",
                                    Help, Run};
    return command;
}
