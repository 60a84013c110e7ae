#include "gauge/TableFromGauge.h"

#include "core/NumberText.h"
#include "core/Rs.h"
#include "gauge/Float24.h"
#include "gauge/ReadFrames.h"
#include "gauge/TableAreaHeader.h"
#include "gauge/WriteLimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gauge {

int MaxPointsRead() {
    return std::min(CalibrationTable::kMaxPoints, kOrinMaxPoints);
}

TableFromGauge::TableFromGauge(CalibrationTable& table, int kPrecision, char decimalSeparator)
    : table_(table), kPrecision_(kPrecision), separator_(decimalSeparator) {}

void TableFromGauge::Begin(std::uint8_t address) {
    // The table on show goes as the read begins: until the gauge tells its point count there
    // is no table, whatever the one before held.
    Withdraw();
    address_ = address;
    pointCount_ = 0;
}

Result<> TableFromGauge::AcceptPointCount(float count) {
    const bool usable = std::isfinite(count) && count >= 0 && count == std::trunc(count) &&
                        count <= static_cast<float>(MaxPointsRead());
    if (!usable) {
        return Refuse(rs::Id::GaugeBadPointCount,
                      {numtext::FormatGeneral(count, separator_), std::int64_t{MaxPointsRead()}});
    }
    pointCount_ = static_cast<int>(count);
    return {};
}

Result<> TableFromGauge::AcceptHeader(ByteView header, TankHeader& tank) {
    const TableAreaHeader values = DecodeTableAreaHeader(header);
    const long double step = WholeMillimetres(values.step);
    // Every level of the table is a whole number of mm that must fit the level counter.
    const long double highestLevel = step * std::max(pointCount_, 1);
    if (!std::isfinite(step) || step < 1 ||
        highestLevel > std::numeric_limits<std::int32_t>::max()) {
        return Refuse(rs::Id::GaugeBadStep, {numtext::FormatGeneral(step, separator_)});
    }
    const long double height = WholeMillimetres(values.height);
    tank.values = values;
    tank.radius = static_cast<double>(height / 2);
    tank.tankVolume = values.fullVolume;
    tank.heightText = numtext::FormatFixed(height, 0, separator_);
    tank.stepText = numtext::FormatFixed(step, 0, separator_);
    tank.fullVolumeText = numtext::FormatFixed(tank.tankVolume, 3, separator_);

    TableHeader tableHeader;
    tableHeader.step = static_cast<float>(step);
    tableHeader.fullVolume = tank.tankVolume;
    tableHeader.maxLevel = static_cast<float>(height);
    tableHeader.percentBase = tank.tankVolume;
    tableHeader.style = {separator_, kPrecision_};
    tableHeader.origin = {TableOrigin::Source::Gauge, {}, address_};
    table_ = CalibrationTable(std::move(tableHeader));
    readLevel_ = 0;
    return {};
}

int TableFromGauge::AddPoints(ByteView points) {
    int added = 0;
    for (std::size_t at = 0; at + kPointBytes <= points.size(); at += kPointBytes) {
        // The count was checked against the table's size and the step keeps the levels
        // rising, so every point is taken.
        [[maybe_unused]] const bool taken = table_.Append(readLevel_, DecodeFloat24(points, at));
        readLevel_ =
            static_cast<std::int32_t>(static_cast<float>(readLevel_) + table_.Header().step);
        ++added;
    }
    return added;
}

void TableFromGauge::Withdraw() {
    table_ = CalibrationTable();
}

} // namespace gauge
