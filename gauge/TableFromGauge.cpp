#include "gauge/TableFromGauge.h"

#include "core/NumberText.h"
#include "core/Rs.h"
#include "gauge/Float24.h"
#include "gauge/ReadFrames.h"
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

void TableFromGauge::Begin() {
    // The table on show goes as the read begins: until the gauge tells its point count there
    // is no table, whatever the one before held.
    Withdraw();
    readLevel_ = 0;
}

Result<> TableFromGauge::AcceptPointCount(float count) {
    const bool usable = std::isfinite(count) && count >= 0 && count == std::trunc(count) &&
                        count <= static_cast<float>(MaxPointsRead());
    if (!usable) {
        return Refuse(rs::Id::GaugeBadPointCount,
                      {numtext::FormatGeneral(count, separator_), std::int64_t{MaxPointsRead()}});
    }
    table_.levelSteps = count;
    table_.tableRows = static_cast<std::int32_t>(count);
    table_.startLevel = 0;
    table_.ReserveRows(table_.tableRows);
    return {};
}

Result<> TableFromGauge::AcceptHeader(ByteView header, TankHeader& tank) {
    const long double step = std::trunc(DecodeFloat24(header, kHeaderStepAt) * 1000.0L + 0.5L);
    // Every level of the table is a whole number of mm that must fit the level counter.
    const long double highestLevel = step * std::max(table_.tableRows, 1);
    if (!std::isfinite(step) || step < 1 ||
        highestLevel > std::numeric_limits<std::int32_t>::max()) {
        return Refuse(rs::Id::GaugeBadStep, {numtext::FormatGeneral(step, separator_)});
    }
    const long double height = DecodeFloat24(header, kHeaderHeightAt);
    tank.radius = static_cast<double>(std::trunc(height * 1000.0L * 0.5L + 0.5L));
    tank.tankVolume = DecodeFloat24(header, kHeaderVolumeAt);
    tank.heightText = numtext::FormatFixed(tank.radius * 2, 0, separator_);
    tank.stepText = numtext::FormatFixed(step, 0, separator_);
    tank.fullVolumeText = numtext::FormatFixed(tank.tankVolume, 3, separator_);

    table_.step = static_cast<float>(step);
    table_.stepMm = static_cast<std::int32_t>(table_.step);
    table_.fullVolume = tank.tankVolume;
    table_.maxLevel = static_cast<float>(tank.radius * 2);
    tankVolume_ = tank.tankVolume;
    readLevel_ = 0;
    return {};
}

int TableFromGauge::AddPoints(ByteView points) {
    int added = 0;
    for (std::size_t at = 0; at + kPointBytes <= points.size(); at += kPointBytes) {
        const float volume = DecodeFloat24(points, at);
        const auto index =
            static_cast<std::size_t>(static_cast<long double>(readLevel_) / table_.step);
        if (index < table_.volumes.size()) {
            table_.volumes[index] = volume;
        }
        table_.AppendRow(MakeRow(volume));
        readLevel_ = static_cast<std::int32_t>(static_cast<float>(readLevel_) + table_.step);
        ++added;
    }
    return added;
}

TableRow TableFromGauge::MakeRow(float volume) const {
    TableRow row;
    row.level = numtext::FormatGeneral(readLevel_, separator_);
    row.volume = numtext::FormatFixed(volume, kPrecision_, separator_);
    if (table_.RowCount() == 0) {
        row.k = numtext::FormatFixed(0, kPrecision_, separator_);
    } else {
        // K comes from the texts of this row and the one before, with their rounding.
        const TableRow& previous = table_.Rows().back();
        const long double v = numtext::ParseFloat(row.volume, separator_).value_or(0);
        const long double pv = numtext::ParseFloat(previous.volume, separator_).value_or(0);
        const long double pl = numtext::ParseFloat(previous.level, separator_).value_or(0);
        row.k = numtext::FormatFixed((v - pv) / (readLevel_ - pl), kPrecision_, separator_);
    }
    // A tank of no volume has no percentages (rather than a division by zero).
    if (tankVolume_ != 0) {
        row.percent = numtext::FormatFixed(volume * 100.0L / tankVolume_, 1, separator_);
    }
    return row;
}

void TableFromGauge::Withdraw() {
    table_.ClearRows();
    table_.levelSteps = 0;
    table_.tableRows = 0;
}

} // namespace gauge
