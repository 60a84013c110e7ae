#pragma once
// Everything the printed report is made of, gathered by the print command at the moment of
// printing: the details asked for before printing, the tank as the main window's fields show
// it, and the calibration table on show.

#include "core/CalibrationTable.h"

#include <string>

// The details dialog's entries.
struct ReportDetails {
    std::string organisation;
    std::string gaugeType;
    std::string serialNumber;
    bool providedByCustomer = false; // else computed by the program
};

// The main window's fields exactly as typed, and the report words of the selected tank type.
struct ReportTank {
    std::string typeName;     // TypeCombo text; "Неизвестно" for a loaded table
    std::string heightText;   // DimEdit1, mm
    std::string shellText;    // DimEdit2, mm
    std::string bottomLength; // DimEdit3, mm
    std::string volumeText;   // DimEdit5, m³
    std::string shapeText;    // TankType::shapeText of the selected type
    std::string bottomText;   // TankType::bottomText of the selected type
    // The heads a later kind takes with the tank (HeadsText); empty for the others.
    std::string headsText{};
};

struct ReportInputs {
    ReportDetails details;
    ReportTank tank;
    const CalibrationTable* table = nullptr; // rows, stepMm, fullVolume, maxLevel, volumes
    char decimalSeparator = '.';             // of the system's number format
};
