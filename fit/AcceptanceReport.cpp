#include "fit/AcceptanceReport.h"

#include "core/NumberText.h"
#include "core/Rs.h"

#include <algorithm>

namespace {

// Characters of a UTF-8 text, for lining up columns of Cyrillic titles.
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string PadLeft(const std::string& text, std::size_t width) {
    const std::size_t w = Width(text);
    return std::string(w < width ? width - w : 0, ' ') + text;
}

} // namespace

std::string AcceptanceSummary(const TableAcceptance& acceptance) {
    const auto all = static_cast<std::int64_t>(acceptance.points.size());
    if (acceptance.Passed())
        return rs::Format(rs::Id::CheckAllPassed, {all});
    return rs::Format(rs::Id::CheckSomeFailed, {static_cast<std::int64_t>(acceptance.failed), all});
}

std::vector<std::string> AcceptanceReportLines(const AcceptanceReportInputs& inputs,
                                               const std::vector<MeasuredPoint>& points,
                                               const TableAcceptance& acceptance) {
    const char sep = inputs.decimalSeparator;
    std::vector<std::string> lines = {
        rs::Text(rs::Id::CheckReportTitle),
        "",
        inputs.tank,
        rs::Format(rs::Id::CheckReportTolerance, {inputs.tolerance}),
        rs::Format(rs::Id::CheckReportOffset, {numtext::FormatFixed(inputs.levelOffset, 1, sep)}),
        rs::Format(rs::Id::CheckReportDate, {inputs.date}),
        "",
    };
    const std::vector<std::string> titles = {"№",
                                             rs::Text(rs::Id::CheckColumnLevel),
                                             rs::Text(rs::Id::CheckColumnVolume),
                                             rs::Text(rs::Id::CheckColumnTable),
                                             rs::Text(rs::Id::CheckColumnDeviation),
                                             rs::Text(rs::Id::CheckColumnDeviationPercent),
                                             rs::Text(rs::Id::CheckColumnAllowed),
                                             rs::Text(rs::Id::CheckColumnResult)};
    std::vector<std::size_t> widths;
    for (std::size_t i = 0; i < titles.size(); ++i)
        widths.push_back(std::max<std::size_t>(Width(titles[i]), i == 0 ? 4 : 10));
    const auto row = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i)
            line += (i ? "  " : "") + PadLeft(cells[i], widths[i]);
        return line;
    };
    lines.push_back(row(titles));
    for (const PointCheck& c : acceptance.points) {
        const MeasuredPoint& p = points[c.point];
        const auto fixed = [sep](double value, int decimals) {
            return numtext::FormatFixed(value, decimals, sep);
        };
        const bool inside = c.tableVolume.has_value();
        lines.push_back(row({
            std::to_string(c.point + 1),
            fixed(p.level, 1),
            fixed(p.volume, 4),
            inside ? fixed(*c.tableVolume, 4) : "-",
            inside ? fixed(c.deviationLitres, 2) : "-",
            inside && c.deviationPercent ? fixed(*c.deviationPercent, 3) : "-",
            fixed(c.allowedLitres, 2),
            rs::Text(!inside    ? rs::Id::CheckPointOutside
                     : c.passed ? rs::Id::CheckPointPassed
                                : rs::Id::CheckPointFailed),
        }));
    }
    lines.push_back("");
    lines.push_back(AcceptanceSummary(acceptance));
    return lines;
}
