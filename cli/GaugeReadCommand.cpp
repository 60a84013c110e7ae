// livex-cli gauge read: the table of an "ОРИН" gauge printed as rows or saved as a text
// table file, with the frames and messages of the main window's "Считать таблицу".

#include "application/Application.h"
#include "cli/Command.h"
#include "cli/GaugeSession.h"
#include "core/Rs.h"
#include "gauge/ReadExchange.h"
#include "gauge/link/PortChoices.h"
#include "platform/Settings.h"

#include <iostream>

namespace {

// Keeps the header's tank texts for the file's header line.
class HeaderKeeper final : public gauge::ReadTarget {
public:
    void TableBegun() override {}
    void HeaderRead(const gauge::TankHeader& header) override { header_ = header; }
    void RowsAdded(int, int) override {}

    const gauge::TankHeader& Header() const { return header_; }

private:
    gauge::TankHeader header_;
};

} // namespace

int GaugeRead(const std::vector<std::string>& args, const CliContext& context) {
    std::string error;
    const auto options =
        Options::Parse({args.begin() + 1, args.end()}, {"--port", "--address", "-o", kPeriodOption},
                       error, {"--port", "--address"});
    if (!options)
        return GaugeUsageError(error);
    const auto exchange = ReadOrinExchangeOptions(*options);
    if (!exchange)
        return GaugeUsageError(exchange.error().message);

    GaugeSession session(exchange->periodMs);
    CalibrationTable table;
    HeaderKeeper header;
    gauge::LinkState link;
    const GaugeRun read =
        session.Run(std::make_unique<gauge::ReadExchange>(
                        exchange->address, link, table, header, Settings::kDefaultKPrecision,
                        context.decimalSeparator, session.Timings()),
                    OrinLine(options->Get("--port"), true));
    if (!read.completed)
        return PrintGaugeRun(read, std::cerr);
    // A gauge of no points holds no table: there are no rows to print, and a file of none
    // could not be opened again.
    if (table.RowCount() == 0) {
        std::cerr << rs::Text(rs::Id::GaugeHoldsNoTable) << "\n";
        return kExitFailure;
    }
    if (!options->Has("-o")) {
        // Standard output carries the rows alone.
        PrintRows(table, std::cout);
        return PrintGaugeRun(read, std::cerr);
    }
    // Saved as the window saves a table read from a gauge.
    Application& app = *context.app;
    app.ShowOpenedTable(std::move(table));
    TankFields fields;
    fields.texts.height = header.Header().heightText;
    fields.texts.fullVolume = header.Header().fullVolumeText;
    FileProgress quiet;
    if (const auto written = app.SaveTextTable(options->Get("-o"), fields, quiet); !written) {
        std::cerr << written.error().message << "\n";
        return kExitFailure;
    }
    return PrintGaugeRun(read, std::cout);
}
