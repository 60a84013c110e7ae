/*
 * Turns a table's origin into a compact JSON text and back, and the registry's enum values into
 * stored words and back. Constant arrays pair each enum value with its word, and two templates
 * search them in either direction, so writing and reading share one spelling. A value without an
 * entry still gets a word, while an unknown word gives nothing and leaves the fallback to the
 * caller.
 */
#include "registry/OriginRecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <utility>

namespace registry {

namespace {

// These words end up in stored rows, so a changed spelling makes rows saved with the old one read
// as unknown.
constexpr std::array kTableSources = {std::pair{TableOrigin::Source::Computed, "computed"},
                                      std::pair{TableOrigin::Source::TextFile, "text-file"},
                                      std::pair{TableOrigin::Source::Workbook, "workbook"},
                                      std::pair{TableOrigin::Source::Gauge, "gauge"}};

// The same words as in kTableSources, plus "fitted", which SourceOf derives from a flag of the
// origin.
constexpr std::array kRevisionSources = {std::pair{RevisionSource::Computed, "computed"},
                                         std::pair{RevisionSource::TextFile, "text-file"},
                                         std::pair{RevisionSource::Workbook, "workbook"},
                                         std::pair{RevisionSource::Gauge, "gauge"},
                                         std::pair{RevisionSource::Fitted, "fitted"}};

constexpr std::array kEvents = {
    std::pair{EventKind::Written, "written"}, std::pair{EventKind::Read, "read"},
    std::pair{EventKind::Printed, "printed"}, std::pair{EventKind::Certificate, "certificate"},
    std::pair{EventKind::Withdrawn, "withdrawn"}};

// A value without an entry gets the first word of its table, so a new enum value needs its pair
// here or it is stored under another one's word.
template <class Table, class Value>
std::string_view WordOf(const Table& table, Value value) {
    for (const auto& [known, word] : table) {
        if (known == value)
            return word;
    }
    return table.front().second;
}

// Value cannot be deduced from the arguments, so it comes first and callers name it. The match is
// exact: "Workbook" with a capital finds nothing.
template <class Value, class Table>
std::optional<Value> ValueOf(const Table& table, std::string_view word) {
    for (const auto& [value, known] : table) {
        if (known == word)
            return value;
    }
    return std::nullopt;
}

} // namespace

// The keys are the ones OriginOfJson looks up; a key changed on one side only reads back as its
// default.
std::string OriginJson(const TableOrigin& origin) {
    QJsonObject object{{"source", QString::fromUtf8(WordOf(kTableSources, origin.source))},
                       {"file", QString::fromStdString(origin.fileName)},
                       {"gauge_address", origin.gaugeAddress},
                       {"tilt_deg", origin.tiltDeg},
                       {"vessels", origin.vesselCount},
                       {"exact_method", origin.exactMethod},
                       {"corrected_by_measurements", origin.correctedByMeasurements},
                       {"tolerance_mm", origin.tolerances.lengthMm},
                       {"tolerance_deg", origin.tolerances.tiltDeg}};
    // Both keys are written together or not at all, since the reader takes the first one as the
    // sign that there is an uncertainty.
    if (origin.expandedUncertainty) {
        object.insert("uncertainty_m3", origin.expandedUncertainty->cubicMetres);
        object.insert("uncertainty_percent", origin.expandedUncertainty->percentOfFull);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// A field of the wrong JSON type falls back just as a missing one does, and an unknown source word
// reads as Computed.
std::optional<TableOrigin> OriginOfJson(std::string_view json) {
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())));
    // Text that does not parse gives a null document, so it ends here along with valid JSON that
    // is an array.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    TableOrigin origin;
    origin.source =
        ValueOf<TableOrigin::Source>(kTableSources, object.value("source").toString().toStdString())
            .value_or(TableOrigin::Source::Computed);
    origin.fileName = object.value("file").toString().toStdString();
    // The fallback also applies to a number that is not whole: 2.5 reads as -1.
    origin.gaugeAddress = object.value("gauge_address").toInt(-1);
    origin.tiltDeg = object.value("tilt_deg").toDouble();
    origin.vesselCount = object.value("vessels").toInt(1);
    origin.exactMethod = object.value("exact_method").toBool();
    origin.correctedByMeasurements = object.value("corrected_by_measurements").toBool();
    origin.tolerances = {object.value("tolerance_mm").toDouble(),
                         object.value("tolerance_deg").toDouble()};
    if (object.contains("uncertainty_m3"))
        origin.expandedUncertainty =
            TableOrigin::Uncertainty{object.value("uncertainty_m3").toDouble(),
                                     object.value("uncertainty_percent").toDouble()};
    return origin;
}

RevisionSource SourceOf(const TableOrigin& origin) {
    // Asked before the source, so a corrected table that came from a workbook is Fitted and not
    // Workbook.
    if (origin.correctedByMeasurements)
        return RevisionSource::Fitted;
    switch (origin.source) {
    case TableOrigin::Source::TextFile:
        return RevisionSource::TextFile;
    case TableOrigin::Source::Workbook:
        return RevisionSource::Workbook;
    case TableOrigin::Source::Gauge:
        return RevisionSource::Gauge;
    case TableOrigin::Source::Computed:
        break;
    }
    return RevisionSource::Computed;
}

std::string_view SourceWord(RevisionSource source) {
    return WordOf(kRevisionSources, source);
}

std::optional<RevisionSource> SourceOfWord(std::string_view word) {
    return ValueOf<RevisionSource>(kRevisionSources, word);
}

std::string_view EventWord(EventKind kind) {
    return WordOf(kEvents, kind);
}

std::optional<EventKind> EventOfWord(std::string_view word) {
    return ValueOf<EventKind>(kEvents, word);
}

} // namespace registry
