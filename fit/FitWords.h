#pragma once
// The short words a fit's values are named by wherever they are written for scripts and
// records (livex-cli's output, a fitted revision in the registry).

#include "fit/GeometryFit.h"

// The state of a fitted value: fitted, held, limit, not-determined.
const char* FittedStateName(FittedValue::Kind kind);
// The short name of a value: H, L, L1 (W for an elliptic section), tilt, offset, dead.
const char* FitParameterName(int code, FitParameter parameter);
