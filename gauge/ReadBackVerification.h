#pragma once
// The check after a table write into an "ОРИН" gauge: once the write has ended with its
// result, the gauge's table is read back into a table of its own (the table on show stays)
// and compared, header and points, with what was sent.

#include "core/CalibrationTable.h"
#include "gauge/Exchange.h"
#include "gauge/LinkState.h"
#include "gauge/ReadTarget.h"
#include "gauge/TableAreaHeader.h"

#include <memory>

namespace gauge {

class ReadBackVerification final : private ReadTarget {
public:
    // `sentHeader`: the header values the write sent (OrinTableHeader).
    ReadBackVerification(CalibrationTable sent, const TableAreaHeader& sentHeader,
                         std::uint8_t address, char decimalSeparator);

    // The end of the write: only a completed write is read back.
    void WriteEnded(bool completed);
    bool Due() const { return written_ && !reading_; }
    bool Reading() const { return reading_; }

    // The read of the gauge's table into the verification's own table.
    std::unique_ptr<Exchange> MakeRead(LinkState& link, ExchangeTimings timings);

    // What the read's own result ("Таблица считана.") becomes: the comparison, as an
    // information when the tables agree and as a warning when they differ.
    ShowMessage Judge() const;

private:
    void TableBegun() override {}
    void HeaderRead(const TankHeader& header) override { readHeader_ = header.values; }
    void RowsAdded(int, int) override {}

    CalibrationTable sent_;
    TableAreaHeader sentHeader_;
    CalibrationTable readBack_;
    TableAreaHeader readHeader_;
    std::uint8_t address_;
    char separator_;
    bool written_ = false;
    bool reading_ = false;
};

} // namespace gauge
