#include "gauge/ReadBackCheck.h"

#include "core/NumberText.h"
#include "core/Rs.h"
#include "gauge/Float24.h"

#include <algorithm>
#include <optional>

namespace gauge {
namespace {

std::optional<long double> Number(const std::string& text, char separator) {
    return numtext::ParseFloat(text, separator);
}

// The volume as the gauge keeps it: the single the row's text gives, cut to a Float24.
std::optional<float> AsSent(const std::string& volumeText, char separator) {
    const auto volume = Number(volumeText, separator);
    if (!volume) {
        return std::nullopt;
    }
    return DecodeFloat24(EncodeFloat24(static_cast<float>(*volume)));
}

bool SamePoint(const CalibrationTable& shown, const CalibrationTable& readBack, int i,
               char separator) {
    const auto& rows = shown.Rows();
    const auto& back = readBack.Rows();
    const auto index = static_cast<std::size_t>(i);
    const auto sent = AsSent(rows[index].volume, separator);
    // The read keeps the decoded volumes themselves (point i at index i); its texts are
    // rounded.
    const float received = readBack.volumes[index];
    const auto shownLevel = Number(rows[index].level, separator);
    const auto shownFirst = Number(rows[0].level, separator);
    const auto backLevel = Number(back[index].level, separator);
    const auto backFirst = Number(back[0].level, separator);
    return sent && *sent == received && shownLevel && shownFirst && backLevel && backFirst &&
           *shownLevel - *shownFirst == *backLevel - *backFirst;
}

// The names of the header fields, in the order of HeaderField.
constexpr rs::Id kFieldNames[] = {rs::Id::GaugeHeaderStartLevel, rs::Id::GaugeHeaderStep,
                                  rs::Id::GaugeHeaderHeight, rs::Id::GaugeHeaderFullVolume};

// "" when the header is the same.
std::string HeaderText(const std::vector<HeaderField>& fields) {
    if (fields.empty()) {
        return {};
    }
    std::string list;
    for (const HeaderField field : fields) {
        list += (list.empty() ? "" : ", ") + rs::Text(kFieldNames[static_cast<std::size_t>(field)]);
    }
    return rs::Format(rs::Id::GaugeHeaderDiffers, {list});
}

// "" when every point is the same.
std::string PointsText(const std::vector<int>& points) {
    if (points.empty()) {
        return {};
    }
    std::string list;
    const std::size_t listed = std::min(points.size(), std::size_t{kListedDifferences});
    for (std::size_t i = 0; i < listed; ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(points[i]);
    }
    if (points.size() > listed) {
        list += ", …";
    }
    return rs::Format(rs::Id::GaugeTableDiffers, {static_cast<std::int64_t>(points.size()), list});
}

} // namespace

ReadBackComparison CompareReadBack(const CalibrationTable& shown, const CalibrationTable& readBack,
                                   char decimalSeparator) {
    ReadBackComparison comparison;
    const int common = std::min(shown.RowCount(), readBack.RowCount());
    const int all = std::max(shown.RowCount(), readBack.RowCount());
    for (int i = 0; i < all; ++i) {
        if (i >= common || !SamePoint(shown, readBack, i, decimalSeparator)) {
            comparison.differingPoints.push_back(i);
        }
    }
    return comparison;
}

ReadBackComparison CompareReadBack(const CalibrationTable& shown, const TableAreaHeader& sentHeader,
                                   const CalibrationTable& readBack,
                                   const TableAreaHeader& readHeader, char decimalSeparator) {
    ReadBackComparison comparison = CompareReadBack(shown, readBack, decimalSeparator);
    comparison.differingHeaderFields = DifferingFields(sentHeader, readHeader);
    return comparison;
}

std::string ReadBackText(const ReadBackComparison& comparison) {
    if (comparison.Same()) {
        return rs::Text(rs::Id::GaugeTableMatches);
    }
    const std::string header = HeaderText(comparison.differingHeaderFields);
    const std::string points = PointsText(comparison.differingPoints);
    return header.empty() || points.empty() ? header + points : header + " " + points;
}

} // namespace gauge
