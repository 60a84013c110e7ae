/*
 * Packs a geometry fit and the measured points behind it into one compact JSON text. The fitted
 * values become objects with named members, while the points become short positional arrays, and
 * both keep the order of their source vectors.
 */
#include "application/FitRecord.h"

#include "fit/FitWords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::string FitRecordJson(const GeometryFit& fit, const std::vector<MeasuredPoint>& points) {
    QJsonArray values;
    // The parameter's name depends on the fit's type code as well as on the parameter itself.
    for (const FittedValue& value : fit.values)
        values.append(QJsonObject{{"name", FitParameterName(fit.code, value.parameter)},
                                  {"value", value.value},
                                  {"uncertainty", value.uncertainty},
                                  {"state", FittedStateName(value.kind)}});
    QJsonArray measured;
    // Position gives the meaning: level, volume, enabled, as in [1200,3.5,true]. Points switched
    // off are kept too.
    for (const MeasuredPoint& point : points)
        measured.append(QJsonArray{point.level, point.volume, point.enabled});
    const QJsonObject record{{"type", fit.code},
                             {"vessels", fit.vesselCount},
                             {"values", values},
                             {"full_volume", fit.fullVolume},
                             {"rms_litres", fit.rmsLitres},
                             {"largest_litres", fit.largestLitres},
                             {"standard_error_litres", fit.standardErrorLitres},
                             {"points", measured}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact).toStdString();
}
