#pragma once
// The calibration table on show: the rows as the list view presents them (texts) and the
// numeric members the commands work with. Producers (generation, file readers, gauge read)
// fill it; consumers (graph, reports, saving, gauge write, controlled levels) read it.

#include "core/NumberText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TableRow {
    std::string level;   // mm, shortest decimal form
    std::string volume;  // m³, KPrecision decimals
    std::string k;       // m³/mm, KPrecision decimals
    std::string percent; // one decimal

    bool operator==(const TableRow&) const = default;
};

// How far the dimensions of a computed tank may be off: ± on every length, ± on the tilt.
struct DimensionTolerances {
    double lengthMm = 0;
    double tiltDeg = 0;
    bool Any() const { return lengthMm > 0 || tiltDeg > 0; }
    bool operator==(const DimensionTolerances&) const = default;
};

// How a table was made, so that a document handed to a customer names every input behind it.
struct TableOrigin {
    enum class Source { Computed, TextFile, Workbook, Gauge };
    Source source = Source::Computed;
    std::string fileName;  // a table from a file: the file's name
    int gaugeAddress = -1; // a table from a gauge: its address, when known
    // A computed table: the inputs beside the fields' dimensions.
    double tiltDeg = 0;
    int vesselCount = 1;
    bool exactMethod = false; // closed forms and quadrature rather than the Simpson integrals
    bool correctedByMeasurements = false;
    // The largest expanded uncertainty (k = 2) of a volume in the table, from a fit or from
    // `tolerances`; none when the table says nothing of it.
    struct Uncertainty {
        double cubicMetres = 0;
        double percentOfFull = 0;
        bool operator==(const Uncertainty&) const = default;
    };
    std::optional<Uncertainty> expandedUncertainty{};
    DimensionTolerances tolerances{};

    bool operator==(const TableOrigin&) const = default;
};

class CalibrationTable {
public:
    static constexpr int kMaxPoints = 25005;

    // Volume in m³ of point i at index i (index = level / step, truncated).
    std::vector<float> volumes = std::vector<float>(kMaxPoints, 0.0f);
    std::int32_t tableRows = 0;   // points of the table on show
    float levelSteps = 0.0f;      // non-zero when a table is present
    float step = 0.0f;            // level step, mm
    std::int32_t stepMm = 0;      // step truncated to whole mm
    float fullVolume = 0.0f;      // m³, all vessels
    float maxLevel = 0.0f;        // highest level of the tank, mm
    std::uint16_t startLevel = 0; // level of the first point, mm
    std::int32_t vesselCount = 1; // communicating vessels, at least 1
    TableOrigin origin;
    // The standard uncertainty of each row's volume, m³, in the rows' order; empty when the
    // table says nothing of it.
    std::vector<float> uncertainties;

    bool IsPresent() const { return levelSteps != 0.0f; }

    // Rows of the list view. Clearing the rows leaves the numeric members as they are.
    const std::vector<TableRow>& Rows() const { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    void ClearRows() { rows_.clear(); }
    void AppendRow(TableRow row) { rows_.push_back(std::move(row)); }
    void ReserveRows(int count) { rows_.reserve(static_cast<std::size_t>(count)); }

    // Level in mm of row i as the row shows it. A table opened from a file starts at its
    // first point's level, and its last row may lie off the grid, so a row's level is its
    // own, never step × i. Levels are whole millimetres; 0 for a text that is no number.
    double RowLevel(int i) const {
        const std::string& text = rows_[std::size_t(i)].level;
        return double(numtext::ParseAnySeparator(text).value_or(0));
    }

private:
    std::vector<TableRow> rows_;
};
