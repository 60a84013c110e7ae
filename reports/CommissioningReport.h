#pragma once
// The commissioning report of a site: a title with the site, the date and the user, a count of
// the gauges written and failed, then one block per gauge (tank, gauge type, line, address,
// the revision written with the start of its checksum, the result with its message, the time
// and the user), the failures first so that nobody reads past them. Lines of plain text,
// printed as any text report is (PrintTextLinesToPdf).

#include <optional>
#include <string>
#include <vector>

struct CommissioningReportRow {
    std::string tank;
    std::string gaugeType; // as the interface language names it
    std::string line;
    int address = 0;
    std::optional<int> revision;
    std::string checksum; // whole; the report shows its start
    bool succeeded = false;
    std::string result; // the result in words
    std::string message;
    std::string at;
    std::string user;
};

struct CommissioningReportInputs {
    std::string site;
    std::string date;
    std::string user;
    std::vector<CommissioningReportRow> rows; // in the order of the pass
};

// The hexadecimal digits of a checksum the report shows.
inline constexpr std::size_t kChecksumShown = 12;

// The report's lines; the rows of failures come first, each group in the order of the pass.
std::vector<std::string> CommissioningReportLines(const CommissioningReportInputs& inputs);
