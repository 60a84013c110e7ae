#include "files/WorkbookReader.h"

#include "core/NumberText.h"
#include "files/NormalizeNumberText.h"
#include "files/TableResampler.h"
#include "files/WorkbookWriter.h"

#include <cmath>
#include <limits>

namespace {

using office::CellAddress;
using office::CellValue;

constexpr int kLevelColumn = kFirstWorkbookPoint.column;
constexpr int kVolumeColumn = kFirstWorkbookPoint.column + 1;
constexpr int kFirstRow = kFirstWorkbookPoint.row;
// Rows are fetched from the office in blocks, one call per block.
constexpr int kRowsPerBlock = 4096;

// A cell's value as text: a number in the shortest form with up to 15 significant digits
// and the locale's separator, a text as it is, an empty cell as empty text.
std::string CellText(const CellValue& value, char decimalSeparator) {
    if (const double* number = std::get_if<double>(&value))
        return numtext::FormatGeneral(*number, decimalSeparator);
    if (const std::string* text = std::get_if<std::string>(&value))
        return *text;
    return {};
}

// Levels are whole millimetres: a fractional number is rounded to the nearest.
std::optional<std::int32_t> WholeLevel(const CellValue& value, char decimalSeparator) {
    std::optional<long double> number;
    if (const double* cellNumber = std::get_if<double>(&value))
        number = *cellNumber;
    else
        number = numtext::ParseFloat(CellText(value, decimalSeparator), decimalSeparator);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    const long double rounded = std::nearbyint(*number);
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// The B and C cells of the workbook's rows, fetched block by block as they are reached.
class PointCells {
public:
    explicit PointCells(office::Workbook& workbook) : workbook_(workbook) {}

    Result<CellValue> Level(int row) { return Cell(row, 0); }
    Result<CellValue> Volume(int row) { return Cell(row, 1); }

private:
    Result<CellValue> Cell(int row, int column) {
        if (row < blockFirst_ || row >= blockFirst_ + static_cast<int>(block_.size())) {
            auto values = workbook_.Values({kLevelColumn, row}, kRowsPerBlock, 2);
            if (!values)
                return std::unexpected(values.error());
            block_ = std::move(*values);
            blockFirst_ = row;
        }
        return block_[static_cast<std::size_t>(row - blockFirst_)]
                     [static_cast<std::size_t>(column)];
    }

    office::Workbook& workbook_;
    office::CellRows block_;
    int blockFirst_ = 0;
};

class Reader {
public:
    Reader(office::Workbook& workbook, const std::filesystem::path& file,
           const WorkbookReading& reading, bool writeBack, CalibrationTable& table,
           FileProgress& progress)
        : workbook_(workbook), cells_(workbook), fileName_(file.string()), reading_(reading),
          writeBack_(writeBack), table_(table), progress_(progress),
          resampler_(table, reading.style) {}

    bool changed() const { return changed_; }
    // Cells wanted repairing that could not go into the file.
    bool repairsLost() const { return repairsLost_; }
    // The cell where reading stopped: the volume once the row's level has been read.
    CellAddress Position() const { return {levelRead_ ? kVolumeColumn : kLevelColumn, row_}; }

    Result<TextTableHeader> Read() {
        auto first = ReadPoint();
        if (!first)
            return std::unexpected(first.error());
        resampler_.Start(reading_.step, first->level, first->volume, ResampleProfile::Workbook,
                         0.0);

        row_ = kFirstRow + 1;
        levelRead_ = false;
        auto next = LevelText();
        if (!next)
            return std::unexpected(next.error());
        if (next->empty())
            return Refuse(rs::Id::SourceTableTooShort);
        int position = 0;
        while (!next->empty()) {
            position = position >= 100 ? 0 : position + 1;
            progress_.SetPosition(position);
            auto point = ReadPoint();
            if (!point)
                return std::unexpected(point.error());
            if (auto added = resampler_.AddPoint(point->level, point->volume, row_ - 8); !added)
                return std::unexpected(added.error());
            ++row_;
            levelRead_ = false;
            next = LevelText();
            if (!next)
                return std::unexpected(next.error());
        }
        // A final row beyond the limit is a fault of the row limit, shown at the C cell.
        levelRead_ = true;
        if (auto finished = resampler_.Finish(); !finished)
            return std::unexpected(finished.error());
        return Publish();
    }

private:
    struct Point {
        std::int32_t level;
        double volume;
    };

    Result<std::string> LevelText() {
        auto value = cells_.Level(row_);
        if (!value)
            return RowFault(value.error().message);
        return CellText(*value, reading_.style.decimalSeparator);
    }

    Result<Point> ReadPoint() {
        auto levelCell = cells_.Level(row_);
        if (!levelCell)
            return RowFault(levelCell.error().message);
        const auto level = WholeLevel(*levelCell, reading_.style.decimalSeparator);
        if (!level)
            return RowFault(rs::Format(rs::Id::NotANumber,
                                       {CellText(*levelCell, reading_.style.decimalSeparator)}));
        levelRead_ = true;
        auto volume = ReadCellNumber({kVolumeColumn, row_});
        if (!volume)
            return std::unexpected(volume.error());
        return Point{*level, *volume};
    }

    // The volume cell as a number. A text with the other decimal separator is normalised,
    // and the number written back into the cell.
    Result<double> ReadCellNumber(CellAddress cell) {
        auto value = cells_.Volume(cell.row);
        if (!value)
            return RowFault(value.error().message);
        const char separator = reading_.style.decimalSeparator;
        const std::string text = CellText(*value, separator);
        const bool foreign = (text.find('.') != std::string::npos && separator != '.') ||
                             (text.find(',') != std::string::npos && separator != ',');
        if (!foreign) {
            const auto number = numtext::ParseFloat(text, separator);
            if (!number)
                return RowFault();
            return static_cast<double>(*number);
        }
        const auto number = numtext::ParseFloat(NormalizeNumberText(text, separator), separator);
        if (!number)
            return RowFault();
        if (!writeBack_) {
            repairsLost_ = reading_.repair;
            return static_cast<double>(*number);
        }
        if (auto repaired = workbook_.SetNumber(cell, static_cast<double>(*number)); !repaired)
            return RowFault(repaired.error().message);
        changed_ = true;
        return static_cast<double>(*number);
    }

    // The file-row error of the current row, with the cause after one space where it is not
    // just the cell's content.
    std::unexpected<Refusal> RowFault(const std::string& cause = {}) const {
        auto fault = Refuse(rs::Id::FileLineError, {fileName_, std::int64_t{row_}});
        if (!cause.empty())
            fault.error().message += " " + cause;
        return fault;
    }

    TextTableHeader Publish() {
        const TableRow& last = table_.Rows().back();
        const char separator = reading_.style.decimalSeparator;
        table_.fullVolume =
            static_cast<float>(numtext::ParseFloat(last.volume, separator).value_or(0.0L));
        table_.maxLevel =
            static_cast<float>(numtext::ParseFloat(last.level, separator).value_or(0.0L));
        table_.step = static_cast<float>(reading_.step);
        table_.stepMm = reading_.step;
        FillWorkbookPercentages(table_, last.volume, separator);
        return {last.level, last.volume};
    }

    office::Workbook& workbook_;
    PointCells cells_;
    std::string fileName_;
    WorkbookReading reading_;
    bool writeBack_;
    CalibrationTable& table_;
    FileProgress& progress_;
    TableResampler resampler_;
    int row_ = kFirstRow;
    bool levelRead_ = false;
    bool changed_ = false;
    bool repairsLost_ = false;
};

std::string FullName(const std::filesystem::path& file) {
    std::error_code error;
    const auto full = std::filesystem::absolute(file, error);
    return error ? file.string() : full.string();
}

} // namespace

WorkbookLoad ReadWorkbook(office::Office& office, const std::filesystem::path& file,
                          const WorkbookReading& reading, CalibrationTable& table,
                          FileProgress& progress) {
    WorkbookLoad load;
    table.ClearRows();
    // Opened for writing only to write repairs back; a file the office cannot open so (its
    // folder closed to the user, say) is still read.
    bool writeBack = reading.repair;
    auto workbook = office.OpenWorkbook(file, writeBack ? office::OpenMode::ReadWrite
                                                        : office::OpenMode::ReadOnly);
    if (!workbook && writeBack) {
        writeBack = false;
        workbook = office.OpenWorkbook(file, office::OpenMode::ReadOnly);
    }
    if (!workbook) {
        load.outcome = Refuse(rs::Id::WorkbookNotOpened, {}, workbook.error().message);
        return load;
    }

    progress.Show(rs::Text(rs::Id::ReadingFile), 100);
    Reader reader(**workbook, FullName(file), reading, writeBack, table, progress);
    auto header = reader.Read();
    // Repaired cells stay in the file whatever happens next.
    if (reader.changed()) {
        if (auto saved = (*workbook)->Save(); !saved)
            load.repairNotSaved =
                Refuse(rs::Id::RepairedCellsNotSaved, {FullName(file), saved.error().message},
                       saved.error().reason.empty() ? saved.error().message : saved.error().reason)
                    .error();
    } else if (reader.repairsLost()) {
        const std::string& why = rs::Text(rs::Id::WorkbookOpenedReadOnly);
        load.repairNotSaved =
            Refuse(rs::Id::RepairedCellsNotSaved, {FullName(file), why}, why).error();
    }
    progress.Hide();
    if (header) {
        load.header = std::move(*header);
        table.origin = {TableOrigin::Source::Workbook, file.filename().string()};
        (void)(*workbook)->Close();
        return load;
    }

    table.ClearRows();
    load.outcome = std::unexpected(header.error());
    load.faultyCell = reader.Position();
    // The window is shown first: a hidden document's view does not keep a selection.
    if (reading.showFaultyCell && office.CanShowDocuments() && (*workbook)->Show() &&
        (*workbook)->Select(*load.faultyCell)) {
        (*workbook)->Release();
    } else {
        (void)(*workbook)->Close();
        load.outcome.error().message +=
            " " + rs::Format(rs::Id::FaultyCell, {load.faultyCell->Name()});
    }
    return load;
}
