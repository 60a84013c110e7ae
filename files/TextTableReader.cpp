#include "files/TextTableReader.h"

#include "core/NumberText.h"
#include "files/FullName.h"
#include "files/NormalizeNumberText.h"
#include "files/TableResampler.h"
#include "files/TextLines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Fields {
    std::string first;
    std::string second;
};

// Normalises a line and splits it at its first TAB; without a TAB the first field is empty.
Fields SplitFields(std::string_view line, char decimalSeparator) {
    const std::string normal = NormalizeNumberText(line, decimalSeparator);
    const auto tab = normal.find('\t');
    if (tab == std::string::npos)
        return {{}, normal};
    return {normal.substr(0, tab), normal.substr(tab + 1)};
}

// Table values are single precision: a number beyond its range does not read.
std::optional<long double> ReadSingle(std::string_view text, char decimalSeparator) {
    const auto value = numtext::ParseFloat(text, decimalSeparator);
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return value;
}

struct Point {
    std::int32_t level;
    double volume;
};

// A level in mm is written whole; in another unit it may have decimals but must come to whole
// mm all the same, or the line is as wrong as a fraction of a mm is.
std::optional<std::int32_t> ReadLevel(std::string_view text, char decimalSeparator,
                                      units::Length unit) {
    if (unit == units::Length::Millimetre)
        return numtext::ParseInt(text);
    const auto value = ReadSingle(text, decimalSeparator);
    return value ? units::WholeMillimetres(*value, unit) : std::nullopt;
}

std::optional<Point> ReadPoint(std::string_view line, char decimalSeparator,
                               const units::TableUnits& fileUnits) {
    const Fields fields = SplitFields(line, decimalSeparator);
    const auto level = ReadLevel(fields.first, decimalSeparator, fileUnits.level);
    const auto volume = ReadSingle(fields.second, decimalSeparator);
    if (!level || !volume)
        return std::nullopt;
    return Point{*level, units::ToCubicMetres(static_cast<double>(*volume), fileUnits.volume)};
}

// `index` counts the lines from 0; the message counts them from 1, as an editor does.
std::unexpected<Refusal> BadLine(const std::filesystem::path& file, std::size_t index) {
    return Refuse(rs::Id::FileLineError, {FullName(file), static_cast<std::int64_t>(index + 1)});
}

std::unexpected<Refusal> TooFewPoints() {
    return Refuse(rs::Id::SourceTableTooShort);
}

bool IsEndLine(std::string_view line, char decimalSeparator) {
    return NormalizeNumberText(line, decimalSeparator) == "-";
}

// Reads the points from the second line on, up to the line "-". The last line of the file is
// never a point: it is the "-" where the line has not come earlier.
Result<> ReadPoints(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    std::int32_t step, TableTextStyle style, const units::TableUnits& fileUnits,
                    TableResampler& resampler, FileProgress& progress) {
    const auto first = ReadPoint(lines[1], style.decimalSeparator, fileUnits);
    if (!first)
        return BadLine(file, 1);
    if (auto started = resampler.Start(step, first->level, first->volume, ResampleProfile::Text);
        !started)
        return started;

    const int lineCount = static_cast<int>(lines.size());
    progress.Show(rs::Text(rs::Id::ReadingFile), lineCount);
    progress.SetPosition(0);
    bool added = false;
    bool ended = IsEndLine(lines.back(), style.decimalSeparator);
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        progress.SetPosition(static_cast<int>(i) - 1);
        if (IsEndLine(lines[i], style.decimalSeparator)) {
            ended = true;
            break;
        }
        const auto point = ReadPoint(lines[i], style.decimalSeparator, fileUnits);
        if (!point)
            return BadLine(file, i);
        if (auto accepted = resampler.AddPoint(point->level, point->volume); !accepted)
            return accepted;
        added = true;
    }
    // Without its "-" the file lost its end, and with it the last point.
    if (!ended)
        return Refuse(rs::Id::TextFileNoEndLine, {FullName(file)});
    if (!added)
        return TooFewPoints();
    if (auto finished = resampler.Finish(); !finished)
        return finished;
    progress.SetPosition(lineCount);
    return {};
}

} // namespace

TextTableLoad ReadTextTable(const std::filesystem::path& file, std::int32_t step,
                            TableTextStyle style, CalibrationTable& table, FileProgress& progress,
                            const units::TableUnits& fileUnits) {
    TextTableLoad load;
    table = CalibrationTable();
    const auto fail = [&](std::unexpected<Refusal> refusal) {
        progress.Hide();
        load.outcome = std::move(refusal);
        return load;
    };

    TextFileProblem problem = TextFileProblem::None;
    const auto lines = ReadTextFileLines(file, &problem);
    if (problem == TextFileProblem::TooLarge)
        return fail(Refuse(rs::Id::NotATableFile,
                           {FullName(file), std::int64_t{CalibrationTable::kMaxPoints}}));
    if (!lines)
        return fail(Refuse(rs::Id::FileLoadError, {FullName(file)}));
    if (lines->size() < 3)
        return fail(TooFewPoints());

    const Fields header = SplitFields((*lines)[0], style.decimalSeparator);
    auto height = ReadSingle(header.first, style.decimalSeparator);
    auto fullVolume = ReadSingle(header.second, style.decimalSeparator);
    if (!height || !fullVolume)
        return fail(BadLine(file, 0));
    TextTableHeader fields{header.first, header.second};
    if (!fileUnits.IsBase()) {
        height = units::ToMillimetres(static_cast<double>(*height), fileUnits.level);
        fullVolume = units::ToCubicMetres(static_cast<double>(*fullVolume), fileUnits.volume);
        fields = {numtext::FormatGeneral(*height, style.decimalSeparator),
                  numtext::FormatGeneral(*fullVolume, style.decimalSeparator)};
    }
    const float maxLevel = static_cast<float>(*height);
    if (step < 1 || static_cast<double>(maxLevel) / step > CalibrationTable::kMaxPoints)
        return fail(
            Refuse(rs::Id::FileTooManyPoints, {std::int64_t{CalibrationTable::kMaxPoints}}));

    load.header = std::move(fields);

    TableResampler resampler(style.decimalSeparator);
    if (auto read = ReadPoints(file, *lines, step, style, fileUnits, resampler, progress); !read)
        return fail(std::unexpected(std::move(read.error())));
    TableHeader tableHeader;
    tableHeader.step = static_cast<float>(step);
    tableHeader.fullVolume = static_cast<float>(*fullVolume);
    // Rows of a tilted tank run above the height in the header (its diameter): the table's
    // top is its highest level, so every row can be reached.
    tableHeader.maxLevel = std::max(maxLevel, static_cast<float>(resampler.Rows().back().level));
    tableHeader.percentBase = static_cast<double>(*fullVolume);
    tableHeader.style = style;
    tableHeader.origin = {TableOrigin::Source::TextFile, file.filename().string()};
    table = TableOfRows(std::move(tableHeader), resampler.Rows());
    progress.Hide();
    return load;
}
