#include "application/FitRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* ParameterName(FitParameter parameter) {
    switch (parameter) {
    case FitParameter::Height:
        return "height";
    case FitParameter::ShellLength:
        return "length";
    case FitParameter::EndLength:
        return "end";
    case FitParameter::Tilt:
        return "tilt";
    case FitParameter::LevelOffset:
        return "offset";
    case FitParameter::DeadVolume:
        return "dead_volume";
    }
    return "";
}

const char* KindName(FittedValue::Kind kind) {
    switch (kind) {
    case FittedValue::Kind::Held:
        return "held";
    case FittedValue::Kind::AtLimit:
        return "limit";
    case FittedValue::Kind::NotDetermined:
        return "not-determined";
    case FittedValue::Kind::Fitted:
        break;
    }
    return "fitted";
}

} // namespace

std::string FitRecordJson(const GeometryFit& fit, const std::vector<MeasuredPoint>& points) {
    QJsonArray values;
    for (const FittedValue& value : fit.values)
        values.append(QJsonObject{{"name", ParameterName(value.parameter)},
                                  {"value", value.value},
                                  {"uncertainty", value.uncertainty},
                                  {"state", KindName(value.kind)}});
    QJsonArray measured;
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
