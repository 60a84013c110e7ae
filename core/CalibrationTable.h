#pragma once
// The calibration table on show: its rows as numbers (level in mm, volume in m³) and what it
// says of the tank beside them. Every producer (generation, the text and workbook readers, a
// gauge read, a fit) makes it the same way: a header, then the rows in rising order. K and
// the percentages follow from the numbers; the texts of the list view are worked out from
// them where they are shown (core/RowTexts.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How the number texts of the table are written: the locale's decimal separator and the
// decimals of the volume and K columns (KPrecision).
struct TableTextStyle {
    // KPrecision as the program ships it (the setting's default), and the most decimals a
    // number text can carry (15 significant digits).
    static constexpr int kDefaultKPrecision = 6;
    static constexpr int kMaxKPrecision = 15;

    char decimalSeparator = ',';
    int kPrecision = kDefaultKPrecision;

    bool operator==(const TableTextStyle&) const = default;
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

// What a table says of its tank beside the rows.
struct TableHeader {
    float step = 0.0f;       // level step, mm
    float fullVolume = 0.0f; // m³, all vessels
    float maxLevel = 0.0f;   // highest level of the tank, mm
    int vesselCount = 1;     // communicating vessels, at least 1
    // The volume that is 100 %; none (or 0) leaves the rows without percentages.
    std::optional<double> percentBase{};
    TableTextStyle style{};
    TableOrigin origin{};
};

struct TablePoint {
    double level = 0;  // mm, whole millimetres
    double volume = 0; // m³

    bool operator==(const TablePoint&) const = default;
};

class CalibrationTable {
public:
    static constexpr int kMaxPoints = 25005;

    // No table.
    CalibrationTable() = default;
    // A table of `header` without rows yet; it is present from its first row on.
    explicit CalibrationTable(TableHeader header) : header_(std::move(header)) {}

    // Adds a row above the last one. Nothing is added, and false returned, when the table
    // already holds kMaxPoints rows or the level does not rise.
    [[nodiscard]] bool Append(double level, double volume);
    // The standard uncertainty of each row's volume, m³, in the rows' order; false, and
    // nothing kept, unless there is one per row.
    [[nodiscard]] bool SetUncertainties(std::vector<double> uncertainties);

    bool IsPresent() const { return !points_.empty(); }
    int RowCount() const { return static_cast<int>(points_.size()); }
    const std::vector<TablePoint>& Points() const { return points_; }
    double Level(int i) const { return points_[static_cast<std::size_t>(i)].level; }
    double Volume(int i) const { return points_[static_cast<std::size_t>(i)].volume; }
    // m³ per mm from the row below; 0 for the first row.
    double K(int i) const;
    // The volume as a percentage of the header's percent base; none without one.
    std::optional<double> Percent(int i) const;
    // Empty when the table says nothing of its uncertainty.
    const std::vector<double>& Uncertainties() const { return uncertainties_; }

    const TableHeader& Header() const { return header_; }
    std::int32_t StepMm() const { return static_cast<std::int32_t>(header_.step); }
    // The level of the first row, mm; 0 without rows.
    std::uint16_t StartLevel() const;
    void SetOrigin(TableOrigin origin) { header_.origin = std::move(origin); }
    // The same rows shown another way (another separator or precision).
    void SetStyle(TableTextStyle style) { header_.style = style; }

private:
    TableHeader header_;
    std::vector<TablePoint> points_;
    std::vector<double> uncertainties_;
};
