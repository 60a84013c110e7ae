#include "files/TableResampler.h"

#include "core/NumberText.h"
#include "core/RowTexts.h"
#include "files/Interpolate.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kMaxRows = CalibrationTable::kMaxPoints;

std::unexpected<Refusal> TooManyRows() {
    return Refuse(rs::Id::FileTooManyPoints, {std::int64_t{kMaxRows}});
}

// The pattern "#0.###": up to three decimals, no trailing zeros. A value too large for
// fixed notation comes in the general form, whose exponent keeps its zeros.
std::string UpToThreeDecimals(double value, char decimalSeparator) {
    std::string text = numtext::FormatFixed(value, 3, decimalSeparator);
    if (text.find('E') != std::string::npos)
        return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == decimalSeparator)
        text.pop_back();
    return text;
}

} // namespace

TableResampler::TableResampler(CalibrationTable& table, TableTextStyle style)
    : table_(table), style_(style) {}

void TableResampler::Start(std::int32_t step, std::int32_t firstLevel, double firstVolume,
                           ResampleProfile profile, double percentBase) {
    table_.ClearRows();
    table_.startLevel = static_cast<std::uint16_t>(firstLevel);
    profile_ = profile;
    step_ = step;
    firstLevel_ = firstLevel;
    percentBase_ = percentBase;
    previous_ = {firstLevel, firstVolume};
    beforePrevious_ = previous_;
}

Result<> TableResampler::AddPoint(std::int32_t level, double volume, int ordinal) {
    // A step below 1 would need rows without end.
    if (step_ < 1)
        return TooManyRows();
    const Point point{level, volume};
    // Levels above 2^24 mm lose their last digits in single precision, where the volumes are
    // interpolated: two levels that become one cannot be told apart.
    const bool sameInSinglePrecision =
        level != previous_.level &&
        static_cast<float>(level) == static_cast<float>(previous_.level);
    if (sameInSinglePrecision ||
        (ordinal >= 3 &&
         (level < 0 || volume < 0 || level <= previous_.level || volume < previous_.volume))) {
        return Refuse(rs::Id::SourceTableNotRising,
                      {std::to_string(level), UpToThreeDecimals(volume, style_.decimalSeparator)});
    }
    // The grid runs from the first point's level up, so a second point below the first
    // adds no rows below it.
    const std::int64_t lowest = std::max(previous_.level, firstLevel_);
    const std::int64_t offset = (lowest - firstLevel_) % step_;
    for (std::int64_t k = offset == 0 ? lowest : lowest + step_ - offset; k < level; k += step_) {
        const double y = Interpolate(static_cast<float>(k), static_cast<float>(previous_.level),
                                     static_cast<float>(previous_.volume),
                                     static_cast<float>(level), static_cast<float>(volume));
        if (auto added = AddGridRow(k, y); !added)
            return added;
    }
    beforePrevious_ = previous_;
    previous_ = point;
    return {};
}

Result<> TableResampler::Finish() {
    // Points that never rise above the first one give no grid row; a final row alone
    // would not be a table.
    if (table_.RowCount() == 0)
        return Refuse(rs::Id::SourceTableTooShort);
    const TableRow& lastRow = table_.Rows().back();
    const long double rowLevel = numtext::ParseInt(lastRow.level).value_or(0);
    const long double rowVolume = numtext::ParseFloat(lastRow.volume, style_.decimalSeparator)
                                      .value_or(std::numeric_limits<long double>::quiet_NaN());
    const long double dh = previous_.level - rowLevel;
    if (profile_ == ResampleProfile::Text) {
        if (previous_.level % step_ == 0) {
            const long double k = (previous_.volume - static_cast<float>(rowVolume)) / dh;
            if (auto added = AddFinalRow(previous_.level, previous_.volume, k); !added)
                return added;
        }
    } else {
        const double y = Interpolate(
            static_cast<float>(previous_.level), static_cast<float>(beforePrevious_.level),
            static_cast<float>(beforePrevious_.volume), static_cast<float>(previous_.level),
            static_cast<float>(previous_.volume));
        if (auto added = AddFinalRow(previous_.level, y, (y - rowVolume) / dh); !added)
            return added;
    }
    table_.tableRows = table_.RowCount();
    table_.levelSteps = static_cast<float>(table_.RowCount());
    return {};
}

Result<> TableResampler::AddGridRow(std::int64_t level, double volume) {
    const int index = table_.RowCount();
    const int limit = profile_ == ResampleProfile::Text ? kMaxRows : kMaxRows - 1;
    if (index >= limit)
        return TooManyRows();
    const long double k = index == 0 ? 0.0L
                                     : (volume - static_cast<long double>(lastRow_.volume)) /
                                           (level - static_cast<long double>(lastRow_.level));
    AppendRow(level, volume, k);
    lastRow_ = {static_cast<std::int32_t>(level), volume};
    return {};
}

Result<> TableResampler::AddFinalRow(std::int32_t level, double volume, long double k) {
    if (table_.RowCount() >= kMaxRows)
        return TooManyRows();
    AppendRow(level, volume, k);
    return {};
}

void TableResampler::AppendRow(std::int64_t level, double volume, long double k) {
    table_.volumes[static_cast<std::size_t>(table_.RowCount())] = static_cast<float>(volume);
    // The workbook profile fills the percentages once the full volume is known.
    const double percentBase = profile_ == ResampleProfile::Workbook ? 0.0 : percentBase_;
    table_.AppendRow(
        rowtext::MakeRow(static_cast<long double>(level), volume, k, percentBase, style_));
}

void FillWorkbookPercentages(CalibrationTable& table, std::string_view fullVolumeText,
                             char decimalSeparator) {
    const auto fullVolume = numtext::ParseFloat(fullVolumeText, decimalSeparator);
    std::vector<TableRow> rows = table.Rows();
    table.ClearRows();
    for (TableRow& row : rows) {
        const auto volume = numtext::ParseFloat(row.volume, decimalSeparator);
        row.percent =
            fullVolume && volume
                ? rowtext::PercentText(*volume, static_cast<double>(*fullVolume), decimalSeparator)
                : std::string();
        table.AppendRow(std::move(row));
    }
}
