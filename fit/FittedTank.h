#pragma once
// What a fit hands on to the table: the fitted dimensions as the main window's fields show
// them, and the residuals as a correction the table can take, so that it passes through the
// measurements while the geometry fills the gaps and the ends.

#include "calc/Pchip.h"
#include "calc/TankInput.h"
#include "fit/GeometryFit.h"

// The fitted dimensions a table is built from, in the window and on the command line alike:
// lengths to 0.1 mm and the tilt to 0.001°, an end or a tilt fitted at the type's limit
// rounded toward the inside, so that the rounded tank is still one of the type. Dimensions
// the type does not have are 0.
struct FittedDimensions {
    double height = 0, shellLength = 0, endLength = 0, tiltDeg = 0;
};
FittedDimensions RoundedDimensions(const GeometryFit& fit);

// H, L, L1 (or W), the tilt and the vessel count of the fitted tank: the rounded dimensions.
// The step and the volume are left at 0 for the caller.
TankInputs FittedTankInputs(const GeometryFit& fit);

// The residuals (measured − fitted, m³) as a smooth curve over the tank's levels (a point's
// level plus the gauge's offset): PCHIP through them, so it never overshoots between two
// points, and back to zero at the bottom and the top beyond the first and last point, where
// the geometry alone holds. Outliers and points outside the tank take no part; points at one
// level count as their mean.
PchipCurve ResidualCorrection(const GeometryFit& fit, const std::vector<MeasuredPoint>& points);
