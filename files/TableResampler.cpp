#include "files/TableResampler.h"

#include "core/Interpolate.h"
#include "core/NumberText.h"
#include "core/RowTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMaxRows = CalibrationTable::kMaxPoints;

std::unexpected<Refusal> TooManyRows() {
    return Refuse(rs::Id::FileTooManyPoints, {std::int64_t{kMaxRows}});
}

// The pattern "#0.###": up to three decimals, no trailing zeros. A value too large for
// fixed notation comes in the general form, whose exponent keeps its zeros.
std::string UpToThreeDecimals(double value, char decimalSeparator) {
    std::string text = numtext::FormatFixed(value, 3, decimalSeparator);
    if (text.find('E') != std::string::npos)
        return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == decimalSeparator)
        text.pop_back();
    return text;
}

} // namespace

TableResampler::TableResampler(CalibrationTable& table, TableTextStyle style)
    : table_(table), style_(style) {}

std::vector<rs::FormatArg> TableResampler::PointArgs(std::int32_t level, double volume) const {
    return {std::to_string(level), UpToThreeDecimals(volume, style_.decimalSeparator)};
}

Result<> TableResampler::CheckHoldable(std::int32_t level, double volume) const {
    if (level < 0 || volume < 0)
        return Refuse(rs::Id::TableValueNegative, PointArgs(level, volume));
    // Volumes are kept in single precision: a larger one would become infinite.
    if (!std::isfinite(volume) || volume > std::numeric_limits<float>::max())
        return Refuse(rs::Id::TableVolumeNotHoldable, PointArgs(level, volume));
    return {};
}

Result<> TableResampler::Start(std::int32_t step, std::int32_t firstLevel, double firstVolume,
                               ResampleProfile profile, double percentBase) {
    table_.ClearRows();
    if (auto fit = CheckHoldable(firstLevel, firstVolume); !fit)
        return fit;
    table_.startLevel = static_cast<std::uint16_t>(firstLevel);
    profile_ = profile;
    step_ = step;
    firstLevel_ = firstLevel;
    percentBase_ = percentBase;
    previous_ = {firstLevel, firstVolume};
    return {};
}

Result<> TableResampler::AddPoint(std::int32_t level, double volume) {
    // A step below 1 would need rows without end.
    if (step_ < 1)
        return TooManyRows();
    const Point point{level, volume};
    if (auto fit = CheckHoldable(level, volume); !fit)
        return fit;
    // Levels above 2^24 mm lose their last digits in single precision, where the volumes are
    // interpolated: two levels that become one cannot be told apart.
    const bool sameInSinglePrecision =
        level != previous_.level &&
        static_cast<float>(level) == static_cast<float>(previous_.level);
    // Every point rises from the one before, the second from the first included: a falling
    // start would give rows below zero per cent.
    if (sameInSinglePrecision || level <= previous_.level || volume < previous_.volume)
        return Refuse(rs::Id::SourceTableNotRising, PointArgs(level, volume));
    // The grid runs from the first point's level up, so a second point below the first
    // adds no rows below it.
    const std::int64_t lowest = std::max(previous_.level, firstLevel_);
    const std::int64_t offset = (lowest - firstLevel_) % step_;
    for (std::int64_t k = offset == 0 ? lowest : lowest + step_ - offset; k < level; k += step_) {
        // A workbook's row at a point's own level keeps the cell's number, so a saved table
        // opens again as it was.
        if (profile_ == ResampleProfile::Workbook && k == previous_.level) {
            if (auto added = AddGridRow(k, previous_.volume); !added)
                return added;
            continue;
        }
        const auto y = static_cast<double>(
            Interpolate(static_cast<float>(k), static_cast<float>(previous_.level),
                        static_cast<float>(previous_.volume), static_cast<float>(level),
                        static_cast<float>(volume)));
        if (auto added = AddGridRow(k, y); !added)
            return added;
    }
    previous_ = point;
    return {};
}

Result<> TableResampler::Finish() {
    // Points that never rise above the first one give no grid row; a final row alone
    // would not be a table.
    if (table_.RowCount() == 0)
        return Refuse(rs::Id::SourceTableTooShort);
    if (profile_ == ResampleProfile::Text) {
        if (previous_.level % step_ == 0) {
            const TableRow& lastRow = table_.Rows().back();
            const long double rowLevel = numtext::ParseInt(lastRow.level).value_or(0);
            const long double rowVolume =
                numtext::ParseFloat(lastRow.volume, style_.decimalSeparator)
                    .value_or(std::numeric_limits<long double>::quiet_NaN());
            const long double dh = previous_.level - rowLevel;
            const long double k = (previous_.volume - static_cast<float>(rowVolume)) / dh;
            if (auto added = AddFinalRow(previous_.level, previous_.volume, k); !added)
                return added;
        }
    } else {
        // The last point's own number, K from the texts on show as in every other row.
        if (table_.RowCount() >= kMaxRows)
            return TooManyRows();
        table_.volumes[static_cast<std::size_t>(table_.RowCount())] =
            static_cast<float>(previous_.volume);
        table_.AppendRow(rowtext::NextRow(table_, previous_.level, previous_.volume, 0.0L, style_));
    }
    table_.tableRows = table_.RowCount();
    table_.levelSteps = static_cast<float>(table_.RowCount());
    return {};
}

Result<> TableResampler::AddGridRow(std::int64_t level, double volume) {
    const int index = table_.RowCount();
    const int limit = profile_ == ResampleProfile::Text ? kMaxRows : kMaxRows - 1;
    if (index >= limit)
        return TooManyRows();
    if (profile_ == ResampleProfile::Workbook) {
        // K of the volumes as the rows show them, as a computed table has it: a saved table
        // opens again with the K it had.
        table_.volumes[static_cast<std::size_t>(index)] = static_cast<float>(volume);
        table_.AppendRow(
            rowtext::NextRow(table_, static_cast<long double>(level), volume, 0.0L, style_));
        lastRow_ = {static_cast<std::int32_t>(level), volume};
        return {};
    }
    const long double k = index == 0 ? 0.0L
                                     : (volume - static_cast<long double>(lastRow_.volume)) /
                                           (level - static_cast<long double>(lastRow_.level));
    AppendRow(level, volume, k);
    lastRow_ = {static_cast<std::int32_t>(level), volume};
    return {};
}

Result<> TableResampler::AddFinalRow(std::int32_t level, double volume, long double k) {
    if (table_.RowCount() >= kMaxRows)
        return TooManyRows();
    AppendRow(level, volume, k);
    return {};
}

void TableResampler::AppendRow(std::int64_t level, double volume, long double k) {
    table_.volumes[static_cast<std::size_t>(table_.RowCount())] = static_cast<float>(volume);
    // The workbook profile fills the percentages once the full volume is known.
    const double percentBase = profile_ == ResampleProfile::Workbook ? 0.0 : percentBase_;
    table_.AppendRow(
        rowtext::MakeRow(static_cast<long double>(level), volume, k, percentBase, style_));
}

void FillWorkbookPercentages(CalibrationTable& table, std::string_view fullVolumeText,
                             char decimalSeparator) {
    const auto fullVolume = numtext::ParseFloat(fullVolumeText, decimalSeparator);
    std::vector<TableRow> rows = table.Rows();
    table.ClearRows();
    for (TableRow& row : rows) {
        const auto volume = numtext::ParseFloat(row.volume, decimalSeparator);
        row.percent =
            fullVolume && volume
                ? rowtext::PercentText(*volume, static_cast<double>(*fullVolume), decimalSeparator)
                : std::string();
        table.AppendRow(std::move(row));
    }
}
