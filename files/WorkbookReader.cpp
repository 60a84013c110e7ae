#include "files/WorkbookReader.h"

#include "core/NumberText.h"
#include "files/FullName.h"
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
// Rows are fetched from the office in blocks, one call per block.
constexpr int kRowsPerBlock = 4096;
// A level this close to a whole number is that number: a formula's level (=B11+10) may
// carry a rounding error in its last bits.
constexpr double kWholeLevelSlack = 1e-6;

// A cell's value as text: a number in the shortest form with up to 15 significant digits
// and the locale's separator, a text as it is, an error as the sheet shows it, an empty cell
// as empty text.
std::string CellText(const CellValue& value, char decimalSeparator) {
    if (const double* number = std::get_if<double>(&value))
        return numtext::FormatGeneral(*number, decimalSeparator);
    if (const std::string* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* error = std::get_if<office::CellError>(&value))
        return error->text;
    return {};
}

bool IsEmpty(const CellValue& value) {
    return std::holds_alternative<std::monostate>(value) ||
           (std::holds_alternative<std::string>(value) && std::get<std::string>(value).empty());
}

std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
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
    Reader(office::Workbook& workbook, std::string fileName, std::string sheet,
           const WorkbookReading& reading, bool writeBack, FileProgress& progress)
        : workbook_(workbook), cells_(workbook), fileName_(std::move(fileName)),
          sheet_(std::move(sheet)), reading_(reading), writeBack_(writeBack), progress_(progress),
          resampler_(reading.style.decimalSeparator) {}

    bool changed() const { return changed_; }
    // Cells wanted repairing that could not go into the file.
    bool repairsLost() const { return repairsLost_; }
    const std::vector<CellAddress>& cellsNotRepaired() const { return notRepaired_; }
    // The cell where reading stopped.
    CellAddress Position() const { return fault_; }

    // The first row above the table whose B and C cells both hold numbers.
    Result<std::optional<int>> RowOfNumbersAbove() {
        if (reading_.firstRow <= 1)
            return std::optional<int>();
        auto rows = workbook_.Values({kLevelColumn, 1}, reading_.firstRow - 1, 2);
        if (!rows)
            return std::unexpected(rows.error());
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const auto& row = (*rows)[i];
            if (std::holds_alternative<double>(row[0]) && std::holds_alternative<double>(row[1]))
                return std::optional<int>(static_cast<int>(i) + 1);
        }
        return std::optional<int>();
    }

    // The table read, after Read succeeded.
    CalibrationTable Table(const std::filesystem::path& file) const {
        const TablePoint& last = resampler_.Rows().back();
        TableHeader header;
        header.step = static_cast<float>(reading_.step);
        // The last row is the full tank.
        header.fullVolume = static_cast<float>(last.volume);
        header.maxLevel = static_cast<float>(last.level);
        header.percentBase = last.volume;
        header.style = reading_.style;
        header.origin = {TableOrigin::Source::Workbook, file.filename().string()};
        return TableOfRows(std::move(header), resampler_.Rows());
    }

    Result<> Read() {
        row_ = reading_.firstRow;
        auto first = ReadPoint();
        if (!first)
            return std::unexpected(first.error());
        if (auto started = resampler_.Start(reading_.step, first->level, first->volume,
                                            ResampleProfile::Workbook);
            !started)
            return CellFault({LevelFaultColumn(*first), row_}, started.error().message);
        previous_ = *first;

        ++row_;
        auto next = cells_.Level(row_);
        if (!next)
            return CellFault({kLevelColumn, row_}, next.error().message);
        if (IsEmpty(*next))
            return CellFault({kLevelColumn, row_}, rs::Text(rs::Id::SourceTableTooShort));
        int position = 0;
        while (!IsEmpty(*next)) {
            position = position >= 100 ? 0 : position + 1;
            progress_.SetPosition(position);
            auto point = ReadPoint();
            if (!point)
                return std::unexpected(point.error());
            if (auto added = resampler_.AddPoint(point->level, point->volume); !added)
                return CellFault({LevelFaultColumn(*point), row_}, added.error().message);
            previous_ = *point;
            ++row_;
            next = cells_.Level(row_);
            if (!next)
                return CellFault({kLevelColumn, row_}, next.error().message);
        }
        // A final row beyond the limit is a fault of the last point.
        if (auto finished = resampler_.Finish(); !finished)
            return CellFault({kVolumeColumn, row_ - 1}, finished.error().message);
        return {};
    }

private:
    struct Point {
        std::int32_t level;
        double volume;
    };

    // Which cell a refusal of the point is about: the level where the level is what is wrong.
    int LevelFaultColumn(const Point& point) const {
        const bool levelWrong =
            point.level < 0 || (row_ > reading_.firstRow && point.level <= previous_.level);
        return levelWrong ? kLevelColumn : kVolumeColumn;
    }

    Result<Point> ReadPoint() {
        const CellAddress levelCell{kLevelColumn, row_};
        auto levelValue = cells_.Level(row_);
        if (!levelValue)
            return CellFault(levelCell, levelValue.error().message);
        auto level = WholeLevel(*levelValue);
        if (!level)
            return CellFault(levelCell, level.error());
        auto volume = ReadVolume({kVolumeColumn, row_});
        if (!volume)
            return std::unexpected(volume.error());
        return Point{*level, units::ToCubicMetres(*volume, reading_.units.volume)};
    }

    // Levels are whole millimetres, as in a text file; the cause where a cell is not one.
    std::expected<std::int32_t, std::string> WholeLevel(const CellValue& value) const {
        const char separator = reading_.style.decimalSeparator;
        if (const auto* error = std::get_if<office::CellError>(&value))
            return std::unexpected(rs::Format(rs::Id::CellHoldsError, {error->text}));
        if (IsEmpty(value))
            return std::unexpected(rs::Text(rs::Id::CellEmpty));
        std::optional<long double> number;
        if (const double* cellNumber = std::get_if<double>(&value))
            number = *cellNumber;
        else
            number = numtext::ParseFloat(CellText(value, separator), separator);
        if (!number || !std::isfinite(*number) ||
            std::fabs(*number) > std::numeric_limits<std::int32_t>::max())
            return std::unexpected(rs::Format(rs::Id::NotANumber, {CellText(value, separator)}));
        if (reading_.units.level != units::Length::Millimetre) {
            if (const auto millimetres = units::WholeMillimetres(*number, reading_.units.level))
                return *millimetres;
            return std::unexpected(rs::Format(rs::Id::LevelNotWhole, {CellText(value, separator)}));
        }
        const long double whole = std::nearbyint(*number);
        if (std::fabs(*number - whole) > kWholeLevelSlack)
            return std::unexpected(rs::Format(rs::Id::LevelNotWhole, {CellText(value, separator)}));
        return static_cast<std::int32_t>(whole);
    }

    // The volume cell as a number. A text with the other decimal separator is normalised,
    // and the number written back into the cell where the caller wants it repaired.
    Result<double> ReadVolume(CellAddress cell) {
        auto value = cells_.Volume(cell.row);
        if (!value)
            return CellFault(cell, value.error().message);
        if (const auto* error = std::get_if<office::CellError>(&*value))
            return CellFault(cell, rs::Format(rs::Id::CellHoldsError, {error->text}));
        if (IsEmpty(*value))
            return CellFault(cell, rs::Text(rs::Id::CellEmpty));
        if (const double* number = std::get_if<double>(&*value))
            return *number;
        const char separator = reading_.style.decimalSeparator;
        const std::string text = CellText(*value, separator);
        const bool foreign = (text.find('.') != std::string::npos && separator != '.') ||
                             (text.find(',') != std::string::npos && separator != ',');
        const auto number =
            numtext::ParseFloat(foreign ? NormalizeNumberText(text, separator) : text, separator);
        if (!number)
            return CellFault(cell, rs::Format(rs::Id::NotANumber, {text}));
        if (!foreign)
            return static_cast<double>(*number);
        if (!reading_.repair) {
            notRepaired_.push_back(cell);
            return static_cast<double>(*number);
        }
        if (!writeBack_) {
            repairsLost_ = true;
            return static_cast<double>(*number);
        }
        if (auto repaired = workbook_.SetNumber(cell, static_cast<double>(*number)); !repaired)
            return CellFault(cell, repaired.error().message);
        changed_ = true;
        return static_cast<double>(*number);
    }

    // The file, the sheet, the cell and the cause, then where the table is expected.
    std::unexpected<Refusal> CellFault(CellAddress cell, const std::string& cause) {
        fault_ = cell;
        return Refuse(
            rs::Format(rs::Id::WorkbookCellFault,
                       {fileName_, sheet_, cell.Name(), Trimmed(cause)}) +
            " " +
            rs::Format(rs::Id::WorkbookTableExpected, {sheet_, std::int64_t{reading_.firstRow}}));
    }

    office::Workbook& workbook_;
    PointCells cells_;
    std::string fileName_;
    std::string sheet_;
    WorkbookReading reading_;
    bool writeBack_;
    FileProgress& progress_;
    TableResampler resampler_;
    int row_ = 0;
    Point previous_{};
    CellAddress fault_{kLevelColumn, 1};
    bool changed_ = false;
    bool repairsLost_ = false;
    std::vector<CellAddress> notRepaired_;
};

} // namespace

WorkbookLoad ReadWorkbook(office::Office& office, const std::filesystem::path& file,
                          const WorkbookReading& reading, CalibrationTable& table,
                          FileProgress& progress) {
    WorkbookLoad load;
    table = CalibrationTable();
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
    load.sheet = (*workbook)->SheetName().value_or(std::string());

    Reader reader(**workbook, FullName(file), load.sheet, reading, writeBack, progress);
    if (!reading.numbersAboveAccepted) {
        auto above = reader.RowOfNumbersAbove();
        if (!above || *above) {
            load.outcome = above ? Refuse(rs::Id::NumbersAboveTable,
                                          {load.sheet, FullName(file),
                                           std::int64_t{reading.firstRow}, std::int64_t{**above}})
                                 : Refuse(rs::Id::WorkbookNotOpened, {}, above.error().message);
            if (above)
                load.numbersAboveRow = **above;
            (void)(*workbook)->Close();
            return load;
        }
    }

    progress.Show(rs::Text(rs::Id::ReadingFile), 100);
    auto read = reader.Read();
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
    load.cellsNotRepaired = reader.cellsNotRepaired();
    progress.Hide();
    if (read) {
        table = reader.Table(file);
        // The height and full-volume fields show the last row as the list view does.
        const TableRow last = rowtext::Row(table, table.RowCount() - 1);
        load.header = TextTableHeader{last.level, last.volume};
        (void)(*workbook)->Close();
        return load;
    }

    load.outcome = std::unexpected(read.error());
    load.faultyCell = reader.Position();
    // The window is shown first: a hidden document's view does not keep a selection.
    if (reading.showFaultyCell && office.CanShowDocuments() && (*workbook)->Show() &&
        (*workbook)->Select(*load.faultyCell)) {
        (*workbook)->Release();
    } else {
        (void)(*workbook)->Close();
    }
    return load;
}
