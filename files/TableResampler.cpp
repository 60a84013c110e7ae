#include "files/TableResampler.h"

#include "core/Interpolate.h"
#include "core/NumberText.h"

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

TableResampler::TableResampler(char decimalSeparator) : decimalSeparator_(decimalSeparator) {}

std::vector<rs::FormatArg> TableResampler::PointArgs(std::int32_t level, double volume) const {
    return {std::to_string(level), UpToThreeDecimals(volume, decimalSeparator_)};
}

Result<> TableResampler::CheckHoldable(std::int32_t level, double volume) const {
    if (level < 0 || volume < 0)
        return Refuse(rs::Id::TableValueNegative, PointArgs(level, volume));
    // A gauge keeps volumes in single precision: a larger one would become infinite.
    if (!std::isfinite(volume) || volume > std::numeric_limits<float>::max())
        return Refuse(rs::Id::TableVolumeNotHoldable, PointArgs(level, volume));
    return {};
}

Result<> TableResampler::Start(std::int32_t step, std::int32_t firstLevel, double firstVolume,
                               ResampleProfile profile) {
    rows_.clear();
    if (auto fit = CheckHoldable(firstLevel, firstVolume); !fit)
        return fit;
    profile_ = profile;
    step_ = step;
    firstLevel_ = firstLevel;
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
    if (rows_.empty())
        return Refuse(rs::Id::SourceTableTooShort);
    if (profile_ == ResampleProfile::Workbook || previous_.level % step_ == 0)
        return AddFinalRow(previous_.level, previous_.volume);
    return {};
}

Result<> TableResampler::AddGridRow(std::int64_t level, double volume) {
    const int limit = profile_ == ResampleProfile::Text ? kMaxRows : kMaxRows - 1;
    if (static_cast<int>(rows_.size()) >= limit)
        return TooManyRows();
    rows_.push_back({static_cast<double>(level), volume});
    return {};
}

Result<> TableResampler::AddFinalRow(std::int32_t level, double volume) {
    if (static_cast<int>(rows_.size()) >= kMaxRows)
        return TooManyRows();
    rows_.push_back({static_cast<double>(level), volume});
    return {};
}

CalibrationTable TableOfRows(TableHeader header, const std::vector<TablePoint>& rows) {
    CalibrationTable table(std::move(header));
    // The resampler's rows rise and fit the table: every one is taken.
    for (const TablePoint& row : rows)
        [[maybe_unused]] const bool added = table.Append(row.level, row.volume);
    return table;
}
