/*
 * Solves for the dimension that is zero, then recomputes the volume from the completed set,
 * replacing even a given volume so that the two agree. DeriveDimensions picks the solver by code:
 * closed forms for kinds that take a method, a bisection on ShapeFullVolume for the others. The
 * solvers work in place and in order, since a value just solved feeds the formulas after it.
 * Lengths are in mm and volumes in m³, hence the factors 1e9 and 1e-9. Done does not promise
 * usable numbers: a root of a negative value leaves NaN, which PrepareTank tests for afterwards.
 */
#include "calc/TankDerivation.h"

#include "calc/Cubic.h"
#include "calc/ShapeVolume.h"
#include "calc/TankKind.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A small radius this close to zero is a rounding residue of a full cone (tan 45° is not
// exactly 1): such an end is a cone with no tip, not an invalid one.
constexpr double kFullConeResidue = 0.001;

// Rounds to float and widens back, so later formulas already use the value the tank will hold.
double Single(double x) {
    return float(x);
}

void DeriveFlat(TankDimensions& d) {
    double &R = d.radius, &L = d.shellLength, &V = d.volume;
    if (R == 0)
        R = Single(std::sqrt(V * 1e9 / (L * std::numbers::pi)));
    if (L == 0)
        L = Single(V * 1e9 / (std::numbers::pi * R * R));
    V = Single(std::numbers::pi * R * R * L * 1e-9);
}

DerivationResult DeriveSpherical(TankDimensions& d) {
    double &R = d.radius, &L = d.shellLength, &L1 = d.headLength, &V = d.volume;
    if (R == 0)
        R = Single(std::sqrt((3 * V * 1e9 - std::numbers::pi * L1 * L1 * L1) /
                             ((L + L1) * 3 * std::numbers::pi)));
    if (L == 0)
        L = Single(V * 1e9 / (std::numbers::pi * R * R) - L1 - L1 * L1 * L1 / (3 * R * R));
    if (L1 == 0) {
        // With both caps the volume gives L1³ + 3p·L1 + 2q = 0, where p = R². As p is positive,
        // the radicand is too and there is one real root, the sum of the two cube roots.
        const float p = float(R * R);
        const float q =
            float(3 * (std::numbers::pi * R * R * L - V * 1e9) / (2 * std::numbers::pi));
        const float s = float(std::sqrt(double(q) * q + double(p) * p * p));
        L1 = Single(float(RealCubeRoot(s - double(q))) + float(RealCubeRoot(-s - double(q))));
    }
    // A cap deeper than R would be more than half a ball. This waits until here because R or L1
    // may only just have been solved.
    if (L1 > R)
        return DerivationResult::Invalid;
    V = Single((std::numbers::pi * L1 * (3 * R * R + L1 * L1) / 3 + std::numbers::pi * R * R * L) *
               1e-9);
    return DerivationResult::Done;
}

// Each half-ellipsoid holds as much as a cylinder of length 2·L1/3, so with two ends, L = 1000 and
// L1 = 300 the tank equals a plain cylinder of length 1400.
void DeriveEllipsoidal(TankDimensions& d, double ends) {
    double &R = d.radius, &L = d.shellLength, &L1 = d.headLength, &V = d.volume;
    if (R == 0)
        R = Single(
            std::sqrt(V * 1e9 / (L1 * ends * 2 * std::numbers::pi / 3 + L * std::numbers::pi)));
    if (L == 0)
        L = Single(V * 1e9 / (std::numbers::pi * R * R) - ends * 2 * L1 / 3);
    if (L1 == 0)
        L1 = Single(3 * V * 1e9 / (ends * 2 * std::numbers::pi * R * R) - 3 * L / (ends * 2));
    V = Single((ends * 2 * std::numbers::pi * R * R * L1 / 3 + std::numbers::pi * R * R * L) *
               1e-9);
}

void DeriveSphere(TankDimensions& d) {
    double &R = d.radius, &V = d.volume;
    if (R == 0)
        R = Single(RealCubeRoot(6 * V * 1e9 / std::numbers::pi) / 2);
    V = Single(4.0 / 3 * std::numbers::pi * R * R * R * 1e-9);
}

// W is the full width but R half the height, so the section is π·R·W/2; R = 1000 and W = 2000 give
// the circle π·1000².
void DeriveElliptic(TankDimensions& d) {
    double &R = d.radius, &L = d.shellLength, &W = d.headLength, &V = d.volume;
    if (R == 0)
        R = Single(2 * V * 1e9 / (L * std::numbers::pi * W));
    if (L == 0)
        L = Single(2 * V * 1e9 / (W * std::numbers::pi * R));
    if (W == 0)
        W = Single(2 * V * 1e9 / (R * std::numbers::pi * L));
    V = Single(R * std::numbers::pi * W * L * 0.5 * 1e-9);
}

DerivationResult DeriveOneSpherical(TankDimensions& d) {
    double &R = d.radius, &L = d.shellLength, &L1 = d.headLength, &V = d.volume;
    if (R == 0)
        R = Single(std::sqrt((V * 1e9 - std::numbers::pi * L1 * L1 * L1 / 6) /
                             ((L + L1 / 2) * std::numbers::pi)));
    if (L == 0)
        L = Single(V * 1e9 / (std::numbers::pi * R * R) - L1 / 2 - L1 * L1 * L1 / (6 * R * R));
    // Coefficients in falling powers of L1: one cap adds π·L1³/6 + π·R²·L1/2 to the shell, and
    // there is no square term.
    if (L1 == 0)
        L1 = CardanoRoot(float(std::numbers::pi / 6), 0.0f, float(std::numbers::pi * R * R / 2),
                         float(std::numbers::pi * R * R * L - V * 1e9));
    if (L1 > R)
        return DerivationResult::Invalid;
    V = Single((std::numbers::pi * L1 * (3 * R * R + L1 * L1) / 6 + std::numbers::pi * R * R * L) *
               1e-9);
    return DerivationResult::Done;
}

// Small radius of a truncated-cone end; nothing when the end would be wider than the shell.
bool SmallRadius(double R, double u, double L1, double& r) {
    // u is the tangent of half the apex angle: at 90° it is 1, so R = 1000 and L1 = 400 leave r =
    // 600.
    r = Single(R - u * L1);
    if (std::fabs(r) < kFullConeResidue)
        r = 0;
    return r >= 0;
}

DerivationResult DeriveConical(TankDimensions& d, double apexDeg, double k) {
    double &R = d.radius, &L = d.shellLength, &L1 = d.headLength, &V = d.volume;
    double& r = d.smallRadius;
    const double u = std::tan(apexDeg * std::numbers::pi / 360);
    // Solving for L below needs r, so r is set first when R and L1 are both given; otherwise it
    // follows as soon as the missing one is solved.
    if (L1 != 0 && R != 0 && !SmallRadius(R, u, L1, r))
        return DerivationResult::Invalid;
    if (R == 0) {
        // Putting r = R - u·L1 into the frustum volume turns the full volume into a quadratic in
        // R, A·R² + B·R + C = 0.
        const double A = (k * L1 + L) * std::numbers::pi;
        const double B = -k * std::numbers::pi * u * L1 * L1;
        const double C = k * std::numbers::pi * u * u * L1 * L1 * L1 / 3 - V * 1e9;
        const double D = B * B - 4 * A * C;
        if (D < 0)
            return DerivationResult::Invalid;
        // The larger root is taken, as it leaves the wider flat face; SmallRadius then refuses it
        // if even that face would be negative.
        R = Single(D == 0 ? -B / (2 * A)
                          : std::max((-B + std::sqrt(D)) / (2 * A), (-B - std::sqrt(D)) / (2 * A)));
        if (!SmallRadius(R, u, L1, r))
            return DerivationResult::Invalid;
    }
    if (L == 0)
        L = Single((V * 1e9 - k * std::numbers::pi * L1 * (R * R + r * r + R * r) / 3) /
                   (std::numbers::pi * R * R));
    if (L1 == 0) {
        // The same volume as a cubic in L1. Its slope is k·π·(R - u·L1)², never negative, so the
        // volume rises until the cone comes to a point at L1 = R/u; a longer end fails in
        // SmallRadius.
        L1 = CardanoRoot(float(k * std::numbers::pi * u * u / 3),
                         float(-k * std::numbers::pi * u * R), float(k * std::numbers::pi * R * R),
                         float(std::numbers::pi * R * R * L - V * 1e9));
        if (L1 < 0 || !SmallRadius(R, u, L1, r))
            return DerivationResult::Invalid;
    }
    // The two heights differ by L1: with u = 1, R = 1000 and r = 600 they are 1000 and 600, for an
    // end of 400.
    d.coneHeight = Single(R / u);
    d.smallConeHeight = Single(r / u);
    V = Single(
        (std::numbers::pi * R * R * L + k * std::numbers::pi * L1 * (R * R + r * r + R * r) / 3) *
        1e-9);
    return DerivationResult::Done;
}

ExactShape ShapeOf(int code, const TankDimensions& d) {
    ExactShape shape;
    shape.code = code;
    shape.radius = d.radius;
    shape.shellLength = d.shellLength;
    shape.headLength = d.headLength;
    shape.details = d.details;
    return shape;
}

// The smallest radius the heads allow: a spherical cap is no deeper than the radius.
double SmallestRadius(const ShapeDetails& details) {
    double least = 0;
    if (details.bottom == HeadChoice::Sphere)
        least = std::max(least, details.bottomHeight);
    if (details.top == HeadChoice::Sphere)
        least = std::max(least, details.topHeight);
    return least;
}

// The later kinds' volumes rise with every dimension, so the unknown one is found by
// bisection on the full volume to the last bit of a double.
DerivationResult DeriveByVolume(int code, const TankKind& kind, TankDimensions& d) {
    double* unknown = nullptr;
    double least = 0;
    if (d.radius == 0) {
        unknown = &d.radius;
        least = SmallestRadius(d.details);
    } else if (d.shellLength == 0) {
        unknown = &d.shellLength;
    } else if (kind.third != ThirdDimension::None && d.headLength == 0) {
        unknown = &d.headLength;
    }
    // Each trial is written into d itself, so the search must store its final value afterwards.
    const auto full = [&](double x) {
        *unknown = x;
        return ShapeFullVolume(ShapeOf(code, d));
    };
    if (unknown) {
        const double V = d.volume;
        // If the smallest allowed value already fills V, no larger one can match it. The negated
        // test also refuses a NaN volume.
        if (!(V > 0) || full(least) >= V)
            return DerivationResult::Invalid;
        // Doubling keeps full(low) below V until high reaches it: from 0, an answer of 1000 is
        // bracketed by 512 and 1024. The 1e12 limit ends the search when no sensible size is
        // enough.
        double low = least, high = std::max(2 * least, 1.0);
        while (full(high) < V) {
            low = high;
            high *= 2;
            if (high > 1e12)
                return DerivationResult::Invalid;
        }
        for (int i = 0; i < 200 && high - low > 0; ++i) {
            // The midpoint equals an end once low and high are neighbouring doubles, and no
            // further halving is possible.
            const double middle = low + (high - low) / 2;
            if (middle <= low || middle >= high)
                break;
            (full(middle) < V ? low : high) = middle;
        }
        *unknown = Single(high);
    }
    // The heads can only be checked now, since their fit may depend on the radius just found.
    const ExactShape shape = ShapeOf(code, d);
    if (!HeadsFit(shape))
        return DerivationResult::Invalid;
    d.volume = Single(ShapeFullVolume(shape));
    return DerivationResult::Done;
}

} // namespace

DerivationResult DeriveDimensions(int code, TankDimensions& d) {
    const TankKind* kind = tankkind::Find(code);
    if (!kind)
        return DerivationResult::Invalid;
    if (!kind->TakesMethod())
        return DeriveByVolume(code, *kind, d);
    // The body decides first, because a sphere or an elliptic cylinder has its own formula
    // whatever its ends; the rest go on to the switch on ends.
    switch (kind->body) {
    case TankBody::Sphere:
        DeriveSphere(d);
        return DerivationResult::Done;
    case TankBody::EllipticCylinder:
        DeriveElliptic(d);
        return DerivationResult::Done;
    case TankBody::Cylinder:
    case TankBody::VerticalCylinder:
    case TankBody::Box:
        break;
    }
    switch (kind->ends) {
    case EndShape::Flat:
        DeriveFlat(d);
        return DerivationResult::Done;
    case EndShape::Spherical:
        return kind->HasTwoEnds() ? DeriveSpherical(d) : DeriveOneSpherical(d);
    case EndShape::Elliptic:
        DeriveEllipsoidal(d, kind->endCount);
        return DerivationResult::Done;
    case EndShape::Cone:
        return DeriveConical(d, kind->coneAngleDeg, kind->endCount);
    case EndShape::Torispherical:
    case EndShape::PointedCone:
        break;
    }
    return DerivationResult::Invalid;
}
