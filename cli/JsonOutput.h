#pragma once
// --json: a command's result as one JSON object on standard output, for scripts. Numbers are
// plain JSON numbers whatever the locale's decimal separator; a figure that does not exist
// (a residual in % at zero volume, an uncertainty not determined) is null.

#include "core/Units.h"
#include "fit/AcceptanceCheck.h"
#include "fit/FitVerdict.h"
#include "fit/FitWords.h"
#include "fit/GeometryFit.h"
#include "fit/WorkbookPoints.h"

#include <QJsonObject>
#include <optional>
#include <ostream>

struct CalibrationTable;

void PrintJson(const QJsonObject& object, std::ostream& out);

// {"error": message}: what a refused command prints with --json beside its message.
QJsonObject JsonRefusal(const std::string& message);

// The fit: type, values with uncertainty and state, full volume, RMS, largest residual,
// standard error, the lack-of-fit verdict and each point's residual and flag.
QJsonObject FitJson(const GeometryFit& fit, const std::vector<MeasuredPoint>& points,
                    const FitVerdict& verdict);

// Where the points came from: a workbook's sheet and columns (nothing for a text file).
void AddPointsSource(QJsonObject& object, const WorkbookPoints& read);

// The check: each point's figures, allowance made of its parts, and verdict.
QJsonObject CheckJson(const TableAcceptance& acceptance, const std::vector<MeasuredPoint>& points);

// The table's rows as numbers: level, volume, K, percent, in `shown` units (named by their
// words in level_unit and volume_unit; full_volume in them too).
QJsonObject TableJson(const CalibrationTable& table, const units::TableUnits& shown = {});

// The lack-of-fit verdict: none, runs, spread or runs,spread.
const char* LackOfFitName(const FitVerdict& verdict);
