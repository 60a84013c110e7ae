#include "fit/MeasuredPoints.h"

#include "core/NumberText.h"
#include "files/TextLines.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const auto end = line.find_first_of(" \t;", start);
        const auto field = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (!field.empty())
            fields.push_back(field);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return fields;
}

// A number with a decimal comma or point; nothing for any other text.
std::optional<double> Number(std::string_view field) {
    const auto value = numtext::ParseAnySeparator(field);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return double(*value);
}

// A heading names its columns or the tank: it holds a word (a field that starts with neither
// a digit nor a sign nor a decimal separator). A mistyped number starts like a number, so a
// first point with a typing error is reported, not skipped.
bool IsHeading(std::string_view line) {
    for (const std::string_view field : Fields(line)) {
        const char first = field.front();
        if (!(first >= '0' && first <= '9') && first != '-' && first != '+' && first != '.' &&
            first != ',')
            return true;
    }
    return false;
}

std::optional<MeasuredPoint> PointOf(std::string_view line) {
    const auto fields = Fields(line);
    if (fields.size() != 2)
        return std::nullopt;
    const auto level = Number(fields[0]);
    const auto volume = Number(fields[1]);
    if (!level || !volume)
        return std::nullopt;
    return MeasuredPoint{*level, *volume};
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        lines.push_back(
            Trimmed(text.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

Result<std::vector<MeasuredPoint>> ParseMeasuredPoints(std::string_view text) {
    std::vector<std::string_view> lines = Lines(text);
    std::size_t first = 0;
    // A text table file: its first line is the tank's height and full volume, not a point.
    const bool tableFile = !lines.empty() && lines.back() == "-";
    if (tableFile) {
        lines.pop_back();
        first = 1;
    }
    std::vector<MeasuredPoint> points;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const auto point = PointOf(lines[i]);
        if (!point && points.empty() && !tableFile && IsHeading(lines[i]))
            continue;
        const auto lineNumber = static_cast<std::int64_t>(i + 1);
        if (!point)
            return Refuse(rs::Id::PointLineInvalid, {lineNumber});
        if (point->volume < 0)
            return Refuse(rs::Id::PointVolumeNegative, {lineNumber});
        points.push_back(*point);
    }
    if (points.empty())
        return Refuse(rs::Id::NoMeasuredPoints);
    return points;
}

Result<std::vector<MeasuredPoint>> ReadMeasuredPoints(const std::filesystem::path& file) {
    const auto lines = ReadTextFileLines(file);
    if (!lines)
        return Refuse(rs::Id::FileLoadError, {file.string()});
    std::string text;
    for (const std::string& line : *lines)
        text.append(line).push_back('\n');
    return ParseMeasuredPoints(text);
}
