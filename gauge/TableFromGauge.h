#pragma once
// Fills the calibration table on show from what a gauge's table area holds: the point
// count, the header and the points as they arrive, shown with KPrecision decimals.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "gauge/Bytes.h"
#include "gauge/ReadTarget.h"

namespace gauge {

// The most points a read takes: the table holds 25005, and the gauge's 16-bit memory
// addresses reach point 21841 only, so a larger count would be read wrapped round.
int MaxPointsRead();

class TableFromGauge {
public:
    TableFromGauge(CalibrationTable& table, int kPrecision, char decimalSeparator);

    // Removes the table on show; the one that follows is the gauge's at `address`.
    void Begin(std::uint8_t address);
    // Refused when the count is not a whole number of points the table can hold.
    Result<> AcceptPointCount(float count);
    // The 12 header bytes; refused when the step is unusable.
    Result<> AcceptHeader(ByteView header, TankHeader& tank);
    // One row per whole point in the bytes; the number of rows added.
    int AddPoints(ByteView points);
    // After a refusal: no table is present.
    void Withdraw();

    const CalibrationTable& Table() const { return table_; }
    // The points the gauge said it holds, once it has.
    int PointCount() const { return pointCount_; }

private:
    CalibrationTable& table_;
    int kPrecision_;
    char separator_;
    int address_ = -1;
    int pointCount_ = 0;
    std::int32_t readLevel_ = 0;
};

} // namespace gauge
