/*
 * Keeps the rows in strictly rising level and derives K and percentages from them on demand.
 * Append does not extend the uncertainties, so they are set after the last row.
 */
#include "core/CalibrationTable.h"

bool CalibrationTable::Append(double level, double volume) {
    // The negated comparison also refuses a NaN level after the first row.
    if (RowCount() >= kMaxPoints || (!points_.empty() && !(level > points_.back().level)))
        return false;
    points_.push_back({level, volume});
    return true;
}

bool CalibrationTable::SetUncertainties(std::vector<double> uncertainties) {
    if (uncertainties.size() != points_.size())
        return false;
    uncertainties_ = std::move(uncertainties);
    return true;
}

double CalibrationTable::K(int i) const {
    if (i == 0)
        return 0;
    const TablePoint& below = points_[static_cast<std::size_t>(i - 1)];
    const TablePoint& row = points_[static_cast<std::size_t>(i)];
    // Append keeps the divisor above zero. From 10 mm, 1 m³ to 20 mm, 1.5 m³ K is 0.05.
    return (row.volume - below.volume) / (row.level - below.level);
}

std::optional<double> CalibrationTable::Percent(int i) const {
    if (!header_.percentBase || *header_.percentBase == 0)
        return std::nullopt;
    return Volume(i) * 100 / *header_.percentBase;
}

std::uint16_t CalibrationTable::StartLevel() const {
    return points_.empty() ? 0 : static_cast<std::uint16_t>(points_.front().level);
}
