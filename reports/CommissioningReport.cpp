/*
 * Builds the commissioning report of a site as lines of text. CommissioningReportLines orders the
 * rows with failures in front, writes the head with the counts, then has AddRow append a block for
 * each gauge. AddRow sends the lines that hold free text of unknown length through AddWrapped,
 * which measures them in characters, not bytes.
 */
#include "reports/CommissioningReport.h"

#include "core/Rs.h"

#include <algorithm>

namespace {

// Characters of a line on an A4 page in the report's font, and the indent of its continuation.
constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kContinuationIndent = 6;

// Counts UTF-8 characters by leaving out continuation bytes (binary 10xxxxxx), so "é", two bytes
// long, counts as one and accented text is not broken too early.
std::size_t Characters(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A long line (a message naming many points) broken at spaces to stay on the page.
void AddWrapped(const std::string& text, std::vector<std::string>& lines) {
    std::string line;
    std::size_t start = 0;
    // The test is <= so that an empty text still runs once and gives one empty line. After the
    // last word `end` is the text's size, and `start` passes it.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        // A line of 75 characters takes a word of 4 (75 + 1 + 4 = 80) but not one of 5. A word
        // longer than the width is not split and overruns the line.
        if (!line.empty() && Characters(line) + 1 + Characters(word) > kLineWidth) {
            lines.push_back(line);
            line = std::string(kContinuationIndent, ' ') + word;
        } else {
            // Only the very first word goes without a space; testing `start` as well keeps a
            // text's leading spaces.
            line += (line.empty() && start == 0 ? "" : " ") + word;
        }
        start = end + 1;
    }
    lines.push_back(line);
}

void AddRow(const CommissioningReportRow& row, int number, std::vector<std::string>& lines) {
    AddWrapped(
        rs::Format(rs::Id::CommissioningGaugeLine, {std::int64_t{number}, row.tank, row.gaugeType,
                                                    row.line, std::int64_t{row.address}}),
        lines);
    // The checksum is shown only beside a revision; one shorter than kChecksumShown is shown
    // whole.
    if (row.revision)
        lines.push_back(
            rs::Format(rs::Id::CommissioningRevisionLine,
                       {std::int64_t{*row.revision}, row.checksum.substr(0, kChecksumShown)}));
    else
        lines.push_back(rs::Text(rs::Id::CommissioningNoRevisionLine));
    AddWrapped(rs::Format(rs::Id::CommissioningResultLine, {row.result, row.message}), lines);
    lines.push_back(rs::Format(rs::Id::CommissioningTimeLine, {row.at, row.user}));
    lines.emplace_back();
}

} // namespace

std::vector<std::string> CommissioningReportLines(const CommissioningReportInputs& inputs) {
    // Pointers into `inputs`, so that sorting copies no rows and leaves the caller's order alone.
    std::vector<const CommissioningReportRow*> rows;
    for (const CommissioningReportRow& row : inputs.rows)
        rows.push_back(&row);
    // Failures first: whoever reads the report meets what needs doing before what is done.
    const auto firstSuccess =
        std::ranges::stable_partition(rows, [](const CommissioningReportRow* row) {
            return !row->succeeded;
        }).begin();
    // With five rows of which two failed, `firstSuccess` points at the third, and the summary gets
    // 5, 3 and 2.
    const auto failures = static_cast<std::int64_t>(firstSuccess - rows.begin());
    const auto total = static_cast<std::int64_t>(rows.size());

    std::vector<std::string> lines{
        rs::Format(rs::Id::CommissioningTitle, {inputs.site}),
        rs::Format(rs::Id::CommissioningDateUser, {inputs.date, inputs.user}),
        rs::Format(rs::Id::CommissioningSummary, {total, total - failures, failures}), ""};
    // The numbering runs on from the failures into the successes.
    int number = 0;
    for (auto at = rows.begin(); at != rows.end(); ++at) {
        if (at == rows.begin() && failures > 0)
            lines.push_back(rs::Text(rs::Id::CommissioningFailuresHeading));
        // When all rows failed, `firstSuccess` is the end, which the loop never reaches, so this
        // heading is left out.
        if (at == firstSuccess)
            lines.push_back(rs::Text(rs::Id::CommissioningSuccessesHeading));
        AddRow(**at, ++number, lines);
    }
    return lines;
}
