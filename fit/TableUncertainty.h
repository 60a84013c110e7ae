#pragma once
// How far a table's volumes can be trusted: the standard uncertainty of the volume at every
// level, from the covariance of a fit or from the tolerances of the dimensions the table was
// computed from. Both change smoothly with the level, so they are worked out at a few hundred
// levels and joined by a PCHIP curve.

#include "calc/ExactVolume.h"
#include "core/CalibrationTable.h"
#include "fit/GeometryFit.h"

#include <functional>

// m³ at a level above the tank's bottom.
using VolumeUncertainty = std::function<double(double level)>;

// The fitted values' covariance carried through the model to the volume; a table corrected by
// the measurements adds the spread of one point (the fit's standard error), since it follows
// the points with their scatter.
VolumeUncertainty FittedTableUncertainty(const GeometryFit& fit, bool corrected);

// Dimensions known to ± their tolerances, each anywhere within them (a rectangular spread:
// u = tolerance / √3) and independently of the others.
VolumeUncertainty ToleranceTableUncertainty(const ExactShape& shape, int vesselCount,
                                            const DimensionTolerances& tolerances);

// The largest expanded uncertainty (k = 2) from the bottom to `maxLevel`, looked at every
// millimetre, and that in % of `fullVolume`.
TableOrigin::Uncertainty LargestExpanded(const VolumeUncertainty& uncertainty, double maxLevel,
                                         double fullVolume);
