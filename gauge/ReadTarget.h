#pragma once
// What a table read tells the main window while it runs, so the window can switch to the
// loaded-table mode, show the tank fields of the header and refresh its list view as the
// blocks arrive. The rows themselves go straight into the calibration table.

#include "gauge/TableAreaHeader.h"

#include <string>

namespace gauge {

// The tank as the header of the gauge's table describes it.
struct TankHeader {
    TableAreaHeader values;     // as the gauge holds them
    double radius = 0;          // mm, half the height in whole mm (may end in .5)
    float tankVolume = 0;       // m³
    std::string heightText;     // the height, no decimals
    std::string stepText;       // the step, no decimals
    std::string fullVolumeText; // the full volume, 3 decimals
};

class ReadTarget {
public:
    virtual ~ReadTarget() = default;

    // The table on show has been emptied: loaded-table mode with no rows.
    virtual void TableBegun() = 0;
    virtual void HeaderRead(const TankHeader& header) = 0;
    // Rows first .. first + count - 1 have been appended to the table.
    virtual void RowsAdded(int first, int count) = 0;
};

} // namespace gauge
