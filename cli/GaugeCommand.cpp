// livex-cli gauge write: a text table file written into a gauge over a serial port, with the
// frames and messages of the main window's "Записать таблицу".

#include "Command.h"
#include "ExchangeDriver.h"
#include "NormalizeNumberText.h"
#include "NumberText.h"
#include "Options.h"
#include "PortChoices.h"
#include "SerialGaugePort.h"
#include "TextLines.h"
#include "TextTableReader.h"
#include "WriteExchange.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <iostream>

namespace {

void Help(std::ostream& out) {
    out << "livex-cli gauge write --port P --type TYPE --address A [--stop-bits 1|2]\n"
           "                      [--step S] FILE\n"
           "\n"
           "  --port P           the serial device, e.g. /dev/ttyUSB0 (opened as a serial port\n"
           "                     only, 19200 baud, 8 data bits, no parity)\n"
           "  --type TYPE        gauge type: ОРИН, УЗК-310-Б204, УЗК-400, УЗК-310-Б211, or its\n"
           "                     number 0 to 3 in that order\n"
           "  --address A        gauge address: 0-254 (ОРИН), 0 (УЗК-310-Б204), 1-16 (УЗК-400),\n"
           "                     0-31 (УЗК-310-Б211)\n"
           "  --stop-bits N      1 (default) or 2\n"
           "  --step S           step of the rows sent, whole mm; default: the step between\n"
           "                     the file's first two points\n"
           "  FILE               a text table file (header, level TAB volume lines, \"-\")\n"
           "\n"
           "The file is read as \"open\" reads it, resampled at the step. The program's closing\n"
           "message is printed: \"Запись таблицы завершена.\" with exit status 0, any other\n"
           "message on standard error with exit status 1.\n";
}

int UsageError(const std::string& message) {
    std::cerr << "livex-cli gauge: " << message << "\n"
              << "Try 'livex-cli gauge --help'.\n";
    return kExitUsage;
}

int Refuse(const std::string& message) {
    std::cerr << message << "\n";
    return kExitFailure;
}

std::optional<gauge::GaugeType> ParseGaugeType(const std::string& text) {
    for (const gauge::GaugeType type : gauge::kGaugeTypes) {
        if (text == gauge::GaugeTypeName(type) || text == std::to_string(static_cast<int>(type)))
            return type;
    }
    return std::nullopt;
}

// The level step between the file's first two points; nothing when it has no such step.
std::optional<std::int32_t> FirstStep(const std::string& file, char decimalSeparator) {
    const auto lines = ReadTextFileLines(file);
    if (!lines || lines->size() < 3)
        return std::nullopt;
    std::int32_t levels[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::string line = NormalizeNumberText((*lines)[1 + i], decimalSeparator);
        const auto level = numtext::ParseInt(line.substr(0, line.find('\t')));
        if (!level)
            return std::nullopt;
        levels[i] = *level;
    }
    if (levels[1] - levels[0] < 1)
        return std::nullopt;
    return levels[1] - levels[0];
}

// Runs the exchange on an event loop; returns the exit status.
int RunExchange(std::unique_ptr<gauge::Exchange> exchange, const gauge::PortSettings& settings) {
    static int argc = 1;
    static char name[] = "livex-cli";
    static char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    gauge::SerialGaugePort port;
    gauge::ExchangeDriver driver(port, gauge::ExchangeTimings{});
    int status = kExitFailure;
    QObject::connect(&driver, &gauge::ExchangeDriver::messageRaised,
                     [&status](gauge::MessageKind kind, const QString& text) {
                         const bool result = kind == gauge::MessageKind::Information;
                         (result ? std::cout : std::cerr) << text.toStdString() << "\n";
                         status = result ? kExitOk : kExitFailure;
                     });
    QEventLoop loop;
    QObject::connect(&driver, &gauge::ExchangeDriver::finished, &loop, &QEventLoop::quit);
    if (driver.Run(std::move(exchange), settings))
        loop.exec();
    return status;
}

int Write(const std::vector<std::string>& args, const CliContext& context) {
    if (args.size() < 2 || args.back().rfind("-", 0) == 0)
        return UsageError("the table file comes last");
    std::string error;
    const std::vector<std::string> optionArgs(args.begin() + 1, args.end() - 1);
    const auto options = Options::Parse(
        optionArgs, {"--port", "--type", "--address", "--stop-bits", "--step"}, error);
    if (!options)
        return UsageError(error);
    for (const char* required : {"--port", "--type", "--address"}) {
        if (!options->Has(required))
            return UsageError(std::string(required) + " is required");
    }
    const auto type = ParseGaugeType(options->Get("--type"));
    if (!type)
        return UsageError("--type is ОРИН, УЗК-310-Б204, УЗК-400, УЗК-310-Б211 or 0 to 3");
    const auto address =
        gauge::ParseAddress(*type, QString::fromStdString(options->Get("--address")));
    if (!address)
        return UsageError("--address is not an address of that gauge type");
    const auto settings = gauge::ParsePortSettings(
        QString::fromStdString(options->Get("--port")), QString::number(gauge::kLineBaudRate),
        QString::fromStdString(options->Get("--stop-bits", "1")));
    if (!settings)
        return UsageError("--stop-bits is 1 or 2");

    const std::string file = args.back();
    const char sep = context.decimalSeparator;
    std::optional<std::int32_t> step = FirstStep(file, sep);
    if (options->Has("--step")) {
        step = numtext::ParseInt(options->Get("--step"));
        if (!step || *step < 1)
            return UsageError("--step takes a whole number of at least 1");
    }
    CalibrationTable table;
    FileProgress quiet;
    // Without a step of its own the file cannot hold two points; the reader says so.
    const TextTableLoad load = ReadTextTable(file, step.value_or(1), {sep, 6}, table, quiet);
    if (load.error)
        return Refuse(load.error->message);

    gauge::PreparationResult prepared = gauge::PrepareWrite(
        {table, load.header->heightText, load.header->fullVolumeText, table.fullVolume, sep});
    if (!prepared.data)
        return Refuse(prepared.message);
    gauge::LinkState link;
    return RunExchange(std::make_unique<gauge::WriteExchange>(std::move(*prepared.data), *type,
                                                              *address, link,
                                                              gauge::ExchangeTimings{}, sep),
                       *settings);
}

int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        Help(std::cout);
        return kExitOk;
    }
    if (args.empty() || args.front() != "write")
        return UsageError("the only gauge command is write");
    return Write(args, context);
}

} // namespace

const Command& GaugeCommand() {
    static const Command command = {"gauge", "write a text table file into a gauge", Help, Run};
    return command;
}
