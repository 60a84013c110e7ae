/*
 * Builds the JSON objects printed for a table, a geometry fit, a check of measured points and a
 * refusal. Figures become JSON numbers, and one that does not exist becomes null, so its key is
 * still there for the reader. Points are numbered from 1 in the output, while the results refer to
 * them by index from 0; the list of points passed in must therefore be the one the fit or the
 * check was made from.
 */
#include "cli/JsonOutput.h"

#include "calc/TankKind.h"
#include "core/CalibrationTable.h"
#include "core/NumberText.h"
#include "core/RowTexts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonValue Maybe(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The text is taken as UTF-8, as fromStdString does.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A row's figure as a number; null for a text that is none.
QJsonValue RowNumber(const std::string& text) {
    // Either decimal separator is accepted because the row texts are made for display: "12,50"
    // becomes 12.5.
    const auto value = numtext::ParseAnySeparator(text);
    return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

} // namespace

void PrintJson(const QJsonObject& object, std::ostream& out) {
    // Indented output ends with a line break of its own, so none is added.
    out << QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

QJsonObject JsonRefusal(const std::string& message) {
    return {{"error", Q(message)}};
}

// The order of the tests matters: once the fit is known to fail, enough runs leave only the spread
// to blame, and a spread that is not too large leaves only the runs. Both faults together give
// "runs,spread".
const char* LackOfFitName(const FitVerdict& verdict) {
    return verdict.Fits()            ? "none"
           : !verdict.tooFewRuns     ? "spread"
           : !verdict.spreadTooLarge ? "runs"
                                     : "runs,spread";
}

QJsonObject FitJson(const GeometryFit& fit, const std::vector<MeasuredPoint>& points,
                    const FitVerdict& verdict) {
    QJsonArray values;
    for (const FittedValue& v : fit.values) {
        // Only a value that was fitted or stopped at its limit has an uncertainty to show; for the
        // other states the number is withheld as null.
        const bool determined =
            v.kind == FittedValue::Kind::Fitted || v.kind == FittedValue::Kind::AtLimit;
        values.append(
            QJsonObject{{"name", FitParameterName(fit.code, v.parameter)},
                        {"value", v.value},
                        {"uncertainty", determined ? QJsonValue(v.uncertainty) : QJsonValue::Null},
                        {"state", FittedStateName(v.kind)}});
    }
    QJsonArray residuals;
    for (const PointResidual& r : fit.residuals) {
        // Index 0 is shown as point 1. The cast is needed because QJsonValue has no constructor
        // for an unsigned size.
        residuals.append(QJsonObject{{"point", qint64(r.point + 1)},
                                     {"level", points[r.point].level},
                                     {"volume", points[r.point].volume},
                                     {"fitted", r.model},
                                     {"residual_litres", r.litres},
                                     {"residual_percent", Maybe(r.percent)},
                                     {"outlier", r.outlier}});
    }
    return {
        {"type", fit.code},
        {"vessels", fit.vesselCount},
        {"values", values},
        {"full_volume", fit.fullVolume},
        {"rms_litres", fit.rmsLitres},
        {"largest_litres", fit.largestLitres},
        {"standard_error_litres", fit.standardErrorLitres},
        {"lack_of_fit", QJsonObject{{"verdict", LackOfFitName(verdict)},
                                    {"sign_runs", qint64(verdict.signRuns)},
                                    {"expected_runs", verdict.expectedRuns},
                                    {"accuracy_litres", verdict.accuracyLitres},
                                    {"accuracy", verdict.accuracyStated ? "stated" : "estimated"},
                                    {"spread_ratio", verdict.spreadRatio}}},
        {"points", residuals}};
}

void AddPointsSource(QJsonObject& object, const WorkbookPoints& read) {
    // An empty sheet name means there is no workbook source to tell of; the object then gets
    // neither key.
    if (read.sheet.empty())
        return;
    object.insert("sheet", Q(read.sheet));
    // The level column comes first, then the volume column.
    object.insert("columns",
                  QJsonArray{Q(ColumnName(read.levelColumn)), Q(ColumnName(read.volumeColumn))});
}

QJsonObject CheckJson(const TableAcceptance& acceptance, const std::vector<MeasuredPoint>& points) {
    QJsonArray checks;
    for (const PointCheck& c : acceptance.points) {
        // A point without a table volume has nothing to be compared with: both deviations become
        // null and the result is "outside", whatever `passed` says. Its allowed figures are still
        // written.
        const bool inside = c.tableVolume.has_value();
        checks.append(QJsonObject{
            {"point", qint64(c.point + 1)},
            {"level", points[c.point].level},
            {"volume", points[c.point].volume},
            {"table", Maybe(c.tableVolume)},
            {"deviation_litres", inside ? QJsonValue(c.deviationLitres) : QJsonValue::Null},
            {"deviation_percent", inside ? Maybe(c.deviationPercent) : QJsonValue::Null},
            {"allowed_litres", c.allowedLitres},
            {"tolerance_litres", c.toleranceLitres},
            {"rounding_litres", c.roundingLitres},
            {"interpolation_litres", c.interpolationLitres},
            {"result", !inside    ? "outside"
                       : c.passed ? "pass"
                                  : "fail"}});
    }
    // "checked" counts the points outside the table too, as it is the length of the whole list.
    return {{"points", checks},
            {"failed", qint64(acceptance.failed)},
            {"checked", qint64(acceptance.points.size())},
            {"volume_decimals", acceptance.volumeDecimals},
            {"passed", acceptance.Passed()}};
}

QJsonObject TableJson(const CalibrationTable& table, const units::TableUnits& shown) {
    QJsonArray rows;
    // The figures are parsed back from the row texts, so they carry the rounding of those texts in
    // the shown units. The full volume below is converted directly from m3 and is not rounded that
    // way: 50 m3 shown in litres is 50000.
    for (const TableRow& row : rowtext::Rows(table, shown)) {
        rows.append(QJsonObject{{"level", RowNumber(row.level)},
                                {"volume", RowNumber(row.volume)},
                                {"k", RowNumber(row.k)},
                                {"percent", RowNumber(row.percent)}});
    }
    return {{"full_volume", units::FromCubicMetres(table.Header().fullVolume, shown.volume)},
            {"level_unit", Q(std::string(units::Word(shown.level)))},
            {"volume_unit", Q(std::string(units::Word(shown.volume)))},
            {"rows", rows}};
}
