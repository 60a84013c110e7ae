/*
 * Words the origin of a table for reports and documents. A computed table yields its tilt, its
 * vessel count and notes on method, correction and uncertainty; a table from a file or a gauge
 * yields a single sentence naming the source. TableOriginLines joins the numbers and the notes,
 * and relies on the optional results being empty to leave out lines that do not apply.
 */
#include "core/OriginTexts.h"

#include "core/NumberText.h"
#include "core/Rs.h"

#include <algorithm>
#include <cmath>

namespace {

bool Computed(const TableOrigin& origin) {
    return origin.source == TableOrigin::Source::Computed;
}

// An uncertainty as two significant digits, rounded up: the document says "at most".
std::string UpperBoundText(double value, char decimalSeparator) {
    // Written as a negation so that NaN is caught together with zero and negatives, for which the
    // logarithm below has no usable value.
    if (!(value > 0))
        return numtext::FormatFixedTrimmed(0, 0, decimalSeparator);
    // Decimals that leave two significant digits: 0.0123 has a logarithm between -2 and -1, so
    // three decimals, and rounds up to 0.013. From 10 upwards there are no decimals, so 123 keeps
    // all its integer digits.
    const int decimals = std::max(0, 1 - int(std::floor(std::log10(value))));
    const double scale = std::pow(10.0, decimals);
    // A hair below the next unit stays in it: 0.0120000001 is 0.012.
    return numtext::FormatFixed(std::ceil(value * scale * (1 - 1e-9)) / scale, decimals,
                                decimalSeparator);
}

} // namespace

std::optional<std::string> OriginTiltText(const TableOrigin& origin, char decimalSeparator) {
    if (!Computed(origin))
        return std::nullopt;
    return numtext::FormatFixedTrimmed(origin.tiltDeg, 3, decimalSeparator);
}

std::optional<std::string> OriginVesselsText(const TableOrigin& origin) {
    if (!Computed(origin))
        return std::nullopt;
    return std::to_string(origin.vesselCount);
}

std::vector<std::string> TableOriginNotes(const TableOrigin& origin, char decimalSeparator) {
    using Source = TableOrigin::Source;
    switch (origin.source) {
    case Source::TextFile:
    case Source::Workbook:
        return {rs::Format(rs::Id::OriginFromFile, {origin.fileName})};
    case Source::Gauge:
        // A negative address stands for an unknown one and selects the sentence without a number.
        if (origin.gaugeAddress < 0)
            return {
                rs::Format(rs::Id::OriginFromGaugeNoAddress, {rs::Text(rs::Id::GaugeNameOrin)})};
        return {rs::Format(rs::Id::OriginFromGauge,
                           {rs::Text(rs::Id::GaugeNameOrin), std::int64_t{origin.gaugeAddress}})};
    case Source::Computed:
        // Only a computed table goes on to the notes below; the other sources have returned.
        break;
    }
    std::vector<std::string> notes;
    if (origin.exactMethod)
        notes.push_back(rs::Text(rs::Id::OriginExactMethod));
    if (origin.correctedByMeasurements)
        notes.push_back(rs::Text(rs::Id::OriginCorrected));
    if (origin.expandedUncertainty) {
        const TableOrigin::Uncertainty& u = *origin.expandedUncertainty;
        notes.push_back(rs::Format(rs::Id::OriginUncertainty,
                                   {UpperBoundText(u.cubicMetres, decimalSeparator),
                                    UpperBoundText(u.percentOfFull, decimalSeparator)}));
        // Nested on purpose of meaning: tolerances are mentioned only beside the uncertainty, so
        // without one they leave no note.
        if (origin.tolerances.Any())
            notes.push_back(
                rs::Format(rs::Id::OriginTolerances,
                           {numtext::FormatGeneral(origin.tolerances.lengthMm, decimalSeparator),
                            numtext::FormatGeneral(origin.tolerances.tiltDeg, decimalSeparator)}));
    }
    return notes;
}

std::vector<std::string> TableOriginLines(const TableOrigin& origin, char decimalSeparator) {
    std::vector<std::string> lines;
    if (const auto tilt = OriginTiltText(origin, decimalSeparator))
        lines.push_back(rs::Format(rs::Id::OriginTilt, {*tilt}));
    if (const auto vessels = OriginVesselsText(origin))
        lines.push_back(rs::Format(rs::Id::OriginVessels, {*vessels}));
    for (std::string& note : TableOriginNotes(origin, decimalSeparator))
        lines.push_back(std::move(note));
    return lines;
}
