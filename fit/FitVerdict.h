#pragma once
// Whether a fitted geometry describes the points at all, beyond how small its residuals are:
// residuals that run in long stretches of one sign trace a shape the model lacks (a tilt
// left out, a wrong end), and a spread well beyond the points' own accuracy says the same.

#include "fit/AcceptanceCheck.h"
#include "fit/GeometryFit.h"

#include <optional>
#include <string>

struct FitVerdict {
    // Runs of residual signs along the level, against those expected of random signs.
    std::size_t signRuns = 0;
    double expectedRuns = 0;
    bool tooFewRuns = false;
    // The accuracy of one point in litres (RMS over the points): the user's, or estimated
    // from the points themselves without the model; and the fit's standard error against it.
    double accuracyLitres = 0;
    bool accuracyStated = false;
    double spreadRatio = 0; // standard error / accuracy
    bool spreadTooLarge = false;

    bool Fits() const { return !tooFewRuns && !spreadTooLarge; }
};

// `accuracy`: what the user states of the points (a percentage of each volume or litres);
// none to estimate it from the points.
FitVerdict JudgeFit(const GeometryFit& fit, const std::vector<MeasuredPoint>& points,
                    const std::optional<Tolerance>& accuracy = std::nullopt);

// What a verdict that the model does not fit says to the user, with its reasons; empty when the
// model fits.
std::string LackOfFitText(const FitVerdict& verdict, char decimalSeparator);
