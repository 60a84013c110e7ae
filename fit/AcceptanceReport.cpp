/*
 * Turns the outcome of an acceptance check into the text lines of a report: a heading with the
 * conditions of the check, a table with one row per checked point, and a closing verdict. Long
 * texts are broken at spaces and columns are padded with spaces, both by counting characters
 * instead of bytes, so the columns line up only in a fixed-width font. Each check refers to its
 * measured point by index, so the points passed in must be the same list, in the same order, that
 * the check was made on.
 */
#include "fit/AcceptanceReport.h"

#include "core/NumberText.h"
#include "core/Rs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kLineWidth = 80; // characters of the report font across an A4 page

// Characters of a UTF-8 text, for lining up columns of Cyrillic titles.
std::size_t Width(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "мм" is four bytes but
    // has width 2.
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Words onto lines of at most `width` characters (a longer word keeps a line of its own).
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
    // Starting with one empty line keeps lines.back() valid, and makes an empty text come out as
    // one empty line.
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        const auto space = text.find(' ', start);
        const std::string word =
            text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        // Taken anew for each word, because push_back below may move the lines and leave the
        // reference dangling.
        std::string& line = lines.back();
        // The 1 is the joining space. The test for an empty line keeps an overlong first word from
        // leaving a blank line before it.
        if (!line.empty() && Width(line) + 1 + Width(word) > width)
            lines.push_back(word);
        else
            line += (line.empty() ? "" : " ") + word;
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    return lines;
}

// A text wider than its column is returned whole, so the row shifts to the right but loses no
// digits. The comparison also keeps the unsigned subtraction from wrapping round.
std::string PadLeft(const std::string& text, std::size_t width) {
    const std::size_t w = Width(text);
    return std::string(w < width ? width - w : 0, ' ') + text;
}

// What the table itself adds to the user's tolerance: half a unit of the volumes' last
// decimal, in litres to its own last digit, and the largest interpolation allowance.
std::string AllowanceLine(const TableAcceptance& acceptance, char sep) {
    double interpolation = 0;
    for (const PointCheck& c : acceptance.points)
        interpolation = std::max(interpolation, c.interpolationLitres);
    const int decimals = acceptance.volumeDecimals;
    // Half a unit in m³ times 1000 gives the exponent 3 - decimals. Three decimals give 0.5
    // litres, four give 0.05 and seven give 0.00005, each printed to its last digit; two give 5.0,
    // as at least one decimal is printed.
    const double rounding = 0.5 * std::pow(10.0, 3 - decimals);
    return rs::Format(rs::Id::CheckReportAllowance,
                      {numtext::FormatFixed(rounding, std::max(1, decimals - 2), sep),
                       numtext::FormatFixed(interpolation, 3, sep)});
}

} // namespace

std::string AcceptanceSummary(const TableAcceptance& acceptance) {
    // A check without points does not count as passed, so it takes the second text, with 0 and 0.
    const auto all = static_cast<std::int64_t>(acceptance.points.size());
    if (acceptance.Passed())
        return rs::Format(rs::Id::CheckAllPassed, {all});
    return rs::Format(rs::Id::CheckSomeFailed, {static_cast<std::int64_t>(acceptance.failed), all});
}

std::vector<std::string> AcceptanceReportLines(const AcceptanceReportInputs& inputs,
                                               const std::vector<MeasuredPoint>& points,
                                               const TableAcceptance& acceptance) {
    const char sep = inputs.decimalSeparator;
    std::vector<std::string> lines = {rs::Text(rs::Id::CheckReportTitle), ""};
    for (std::string& part : Wrapped(inputs.tank, kLineWidth))
        lines.push_back(std::move(part));
    lines.push_back(rs::Format(rs::Id::CheckReportTolerance, {inputs.tolerance}));
    for (std::string& part : Wrapped(AllowanceLine(acceptance, sep), kLineWidth))
        lines.push_back(std::move(part));
    lines.insert(lines.end(), {
                                  rs::Format(rs::Id::CheckReportOffset,
                                             {numtext::FormatFixed(inputs.levelOffset, 1, sep)}),
                                  rs::Format(rs::Id::CheckReportDate, {inputs.date}),
                                  "",
                              });
    // A page holds about 80 characters a line: the allowed deviation of each point is left to
    // the tolerance and allowance lines above the table.
    const std::vector<std::string> titles = {"№",
                                             rs::Text(rs::Id::CheckColumnLevel),
                                             rs::Text(rs::Id::CheckColumnVolume),
                                             rs::Text(rs::Id::CheckColumnTable),
                                             rs::Text(rs::Id::CheckColumnDeviation),
                                             rs::Text(rs::Id::CheckColumnDeviationPercent),
                                             rs::Text(rs::Id::CheckColumnResult)};
    std::vector<std::size_t> widths;
    for (std::size_t i = 0; i < titles.size(); ++i)
        widths.push_back(std::max<std::size_t>(Width(titles[i]), i == 0 ? 3 : 8));
    // The last column must also hold the longest verdict, whose length is known only once the
    // texts are fetched.
    for (const rs::Id verdict :
         {rs::Id::CheckPointPassed, rs::Id::CheckPointFailed, rs::Id::CheckPointOutside})
        widths.back() = std::max(widths.back(), Width(rs::Text(verdict)));
    // Uses `widths` by reference, so they must be final before the first call, and a row may not
    // have more cells than there are titles.
    const auto row = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i)
            line += (i ? "  " : "") + PadLeft(cells[i], widths[i]);
        return line;
    };
    lines.push_back(row(titles));
    for (const PointCheck& c : acceptance.points) {
        // The index counts disabled points too, so the printed numbers can have gaps: with the
        // second of three points disabled, the rows are numbered 1 and 3.
        const MeasuredPoint& p = points[c.point];
        const auto fixed = [sep](double value, int decimals) {
            return numtext::FormatFixed(value, decimals, sep);
        };
        // A point outside the table keeps a deviation of 0, which would read as a perfect match,
        // so dashes are printed instead. It is also marked as not passed, which is why the verdict
        // tests for outside first.
        const bool inside = c.tableVolume.has_value();
        lines.push_back(row({
            std::to_string(c.point + 1),
            fixed(p.level, 1),
            fixed(p.volume, 4),
            inside ? fixed(*c.tableVolume, 4) : "-",
            inside ? fixed(c.deviationLitres, 2) : "-",
            inside && c.deviationPercent ? fixed(*c.deviationPercent, 3) : "-",
            rs::Text(!inside    ? rs::Id::CheckPointOutside
                     : c.passed ? rs::Id::CheckPointPassed
                                : rs::Id::CheckPointFailed),
        }));
    }
    lines.push_back("");
    // Points outside the table are included in the failed count given here.
    lines.push_back(AcceptanceSummary(acceptance));
    return lines;
}
