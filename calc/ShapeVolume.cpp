/*
 * Computes volumes and the highest level of a shape from its shell and the Head objects at its
 * ends. HeadsOf turns the code and details into two heads, and the level and full volumes add them
 * to the shell; boxes are handled apart, without heads. HeadsFit checks the inputs that HeadsOf
 * would use from the details. Lengths are in mm and sums in mm³ are scaled to m³ at the end.
 */
#include "calc/ShapeVolume.h"

#include "calc/TankKind.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The height is used for the three choices TakesHeight names and ignored for the others. The
// torispherical fractions refer to the diameter: R = 1000 with 1.0 and 0.1 gives a crown radius of
// 2000 and a knuckle radius of 200.
Head ChosenHead(double R, HeadChoice choice, double height) {
    switch (choice) {
    case HeadChoice::Flat:
        return Head::Flat(R);
    case HeadChoice::Cone:
        return Head::Cone(R, height);
    case HeadChoice::Sphere:
        return Head::SphericalCap(R, height);
    case HeadChoice::Ellipse:
        return Head::HalfEllipsoid(R, height);
    case HeadChoice::Din28011:
        return Head::Torispherical(R, 1.0, 0.1);
    case HeadChoice::Din28013:
        return Head::Torispherical(R, 0.8, 0.154);
    case HeadChoice::AsmeFd:
        return Head::Torispherical(R, 1.0, 0.06);
    }
    return Head::Flat(R);
}

bool ChosenFits(double R, HeadChoice choice, double height) {
    if (!headchoice::TakesHeight(choice))
        return true;
    // isfinite turns away NaN and infinity; a spherical cap may also be no higher than R, the
    // limit Head::SphericalCap sets.
    return std::isfinite(height) && height > 0 && (choice != HeadChoice::Sphere || height <= R);
}

// The box's lengthwise section below level t: each slice across the length is filled to the
// depth T − x·tan(tilt), so the integral along the length is closed.
double TiltedBox(double H, double L, double tilt, double t) {
    const double T = t / std::cos(tilt);
    // A level box is handled first because the closed form divides by the slope.
    if (tilt == 0)
        return L * std::clamp(T, 0.0, H);
    // ∫ clamp(u, 0, H) du from 0.
    const auto G = [H](double u) {
        if (u <= 0)
            return 0.0;
        if (u <= H)
            return u * u / 2;
        return H * H / 2 + H * (u - H);
    };
    const double slope = std::tan(tilt);
    // With H = 1000, L = 2000, slope 0.1 and T = 100, G gives 5000 and 0, so the area is 50000: a
    // wedge 1000 long and 100 deep.
    return (G(T) - G(T - L * slope)) / slope;
}

double ShellArea(double R) {
    return std::numbers::pi * R * R;
}

} // namespace

// `first` is the bottom or lower head and `second` the top or upper one. A kind with one end gets
// a flat second head, and an unknown code two flat ones.
ShapeHeads HeadsOf(const ExactShape& shape) {
    const double R = shape.radius;
    const TankKind* kind = tankkind::Find(shape.code);
    if (!kind)
        return {Head::Flat(R), Head::Flat(R)};
    if (kind->body == TankBody::VerticalCylinder) {
        const ShapeDetails& d = shape.details;
        return {ChosenHead(R, d.bottom, d.bottomHeight), ChosenHead(R, d.top, d.topHeight)};
    }
    Head end = Head::Flat(R);
    if (kind->ends == EndShape::PointedCone)
        end = Head::Cone(R, shape.headLength);
    if (kind->ends == EndShape::Torispherical) {
        // A crown fraction of 0 in the kind marks a custom head, whose fractions come from the
        // details. HeadsFit uses the same test.
        const bool custom = kind->crownFraction == 0;
        end = Head::Torispherical(R, custom ? shape.details.crownFraction : kind->crownFraction,
                                  custom ? shape.details.knuckleFraction : kind->knuckleFraction);
    }
    return {end, kind->HasTwoEnds() ? end : Head::Flat(R)};
}

bool HeadsFit(const ExactShape& shape) {
    const TankKind* kind = tankkind::Find(shape.code);
    if (!kind)
        return false;
    const ShapeDetails& d = shape.details;
    if (kind->body == TankBody::VerticalCylinder)
        return ChosenFits(shape.radius, d.bottom, d.bottomHeight) &&
               ChosenFits(shape.radius, d.top, d.topHeight);
    if (kind->ends == EndShape::Torispherical && kind->crownFraction == 0)
        return Head::TorisphericalFits(d.crownFraction, d.knuckleFraction);
    return true;
}

double ShapeMaxLevel(const ExactShape& shape) {
    const TankKind* kind = tankkind::Find(shape.code);
    if (kind && kind->body == TankBody::VerticalCylinder) {
        const ShapeHeads heads = HeadsOf(shape);
        return heads.first.Depth() + shape.shellLength + heads.second.Depth();
    }
    // The highest point of a tilted cylinder: with R = 1000, L = 5000 and a sine of 0.1, about
    // 1990 + 500 = 2490.
    return 2 * shape.radius * std::cos(shape.tilt) + shape.shellLength * std::sin(shape.tilt);
}

double ShapeLevelVolume(const ExactShape& shape, double t) {
    const TankKind* kind = tankkind::Find(shape.code);
    if (!kind)
        return 0;
    const double R = shape.radius;
    const double L = shape.shellLength;
    // Uses the stored maxLevel, so that must be set before this call.
    t = std::clamp(t, 0.0, shape.maxLevel);
    if (kind->body == TankBody::Box)
        return TiltedBox(2 * R, L, shape.tilt, t) * shape.headLength * 1e-9;
    const ShapeHeads heads = HeadsOf(shape);
    if (kind->body == TankBody::VerticalCylinder) {
        const Head& bottom = heads.first;
        const Head& top = heads.second;
        const double aboveBottom = t - bottom.Depth();
        const double intoTop = aboveBottom - L;
        double mm3 = bottom.VolumeFromPole(t) + ShellArea(R) * std::clamp(aboveBottom, 0.0, L);
        // The top head is measured from its pole, so the part filled is the whole less the empty
        // part above the liquid. With a bottom of 300, L = 2000, a top of 400 and t = 2500,
        // intoTop is 200 and the upper 200 are taken away.
        if (intoTop > 0)
            mm3 += top.FullVolume() - top.VolumeFromPole(top.Depth() - intoTop);
        return mm3 * 1e-9;
    }
    const double tilt = shape.tilt;
    // Turns the vertical level into depths across the tilted section at each end; the upper end
    // lies L·sin(tilt) higher.
    const double lowerDepth = t / std::cos(tilt);
    const double upperDepth = (t - L * std::sin(tilt)) / std::cos(tilt);
    // This value can also serve as the upper head's below, since HeadsOf gives both ends of a
    // two-ended tank the same head.
    const double lower = heads.first.VolumeLying(lowerDepth);
    // A level tank's two heads stand equally deep.
    const double upper = !kind->HasTwoEnds()        ? 0.0
                         : upperDepth == lowerDepth ? lower
                                                    : heads.second.VolumeLying(upperDepth);
    const double ends = lower + upper;
    // The cylinder's volume is already in m³, so the factor applies to the heads alone.
    return ExactCylinderVolume(R, L, tilt, t) + ends * 1e-9;
}

// Needs neither level nor tilt, since a full tank holds the same in any position.
double ShapeFullVolume(const ExactShape& shape) {
    const TankKind* kind = tankkind::Find(shape.code);
    if (!kind)
        return 0;
    const double R = shape.radius;
    if (kind->body == TankBody::Box)
        return 2 * R * shape.shellLength * shape.headLength * 1e-9;
    const ShapeHeads heads = HeadsOf(shape);
    return (ShellArea(R) * shape.shellLength + heads.first.FullVolume() +
            heads.second.FullVolume()) *
           1e-9;
}
