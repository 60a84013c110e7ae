#pragma once
// What a table fitted to measurements keeps in the registry beside its rows: the measured
// points (each switched on or off) and the fit's values with their uncertainties, its type,
// vessels and residual figures, as one JSON text.

#include "fit/GeometryFit.h"
#include "fit/MeasuredPoints.h"

#include <string>
#include <vector>

std::string FitRecordJson(const GeometryFit& fit, const std::vector<MeasuredPoint>& points);
