#include "gauge/ReadBackCheck.h"

#include "core/RowTexts.h"
#include "core/Rs.h"
#include "gauge/Float24.h"

#include <algorithm>
#include <optional>

namespace gauge {
namespace {

// The volume as the gauge keeps it: the row's shown volume as a single, cut to a Float24.
float AsSent(const CalibrationTable& shown, int i) {
    return DecodeFloat24(EncodeFloat24(static_cast<float>(rowtext::ShownVolume(shown, i))));
}

// A point is the same when the gauge holds the volume sent, at the same height above the
// table's first level.
bool SamePoint(const CalibrationTable& shown, const CalibrationTable& readBack, int i) {
    // The read keeps the decoded volumes themselves.
    return AsSent(shown, i) == readBack.Volume(i) &&
           shown.Level(i) - shown.Level(0) == readBack.Level(i) - readBack.Level(0);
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

ReadBackComparison CompareReadBack(const CalibrationTable& shown,
                                   const CalibrationTable& readBack) {
    ReadBackComparison comparison;
    const int common = std::min(shown.RowCount(), readBack.RowCount());
    const int all = std::max(shown.RowCount(), readBack.RowCount());
    for (int i = 0; i < all; ++i) {
        if (i >= common || !SamePoint(shown, readBack, i)) {
            comparison.differingPoints.push_back(i);
        }
    }
    return comparison;
}

ReadBackComparison CompareReadBack(const CalibrationTable& shown, const TableAreaHeader& sentHeader,
                                   const CalibrationTable& readBack,
                                   const TableAreaHeader& readHeader) {
    ReadBackComparison comparison = CompareReadBack(shown, readBack);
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
