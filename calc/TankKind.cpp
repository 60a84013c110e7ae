/*
 * Keeps the catalogue as a constant table in which a row's index is its code, so a lookup is a
 * range check and an index. Small constexpr builders fill the rows, and a compile-time check ties
 * each row's code to its place. Find asks IsKnown before it indexes, and ThirdIsWidth goes through
 * Find, so a code outside 0 to 30 gives nullptr or false and never reads past the table.
 */
#include "calc/TankKind.h"

#include <array>

namespace tankkind {
namespace {

using enum TankBody;
using enum EndShape;
using enum ThirdDimension;

// Leaves the cone angle and both head fractions at 0; a row with Cone ends made here would report
// an apex angle of 0 from ConeAngle().
constexpr TankKind Kind(int code, TankBody body, EndShape ends, int endCount, bool takesTilt,
                        ThirdDimension third) {
    return {code, body, ends, endCount, 0, takesTilt, third, 0, 0};
}

constexpr TankKind TwoCones(int code, float apex) {
    return {code, Cylinder, Cone, 2, apex, true, EndLength, 0, 0};
}

constexpr TankKind OneCone(int code, float apex) {
    return {code, Cylinder, Cone, 1, apex, false, EndLength, 0, 0};
}

// Only the two-ended form takes a tilt. A crown of 0, as in rows 25 and 26, makes TakesHeadRadii()
// true.
constexpr TankKind TorisphericalEnds(int code, int endCount, double crown, double knuckle) {
    return {code,  Cylinder, EndShape::Torispherical, endCount, 0, endCount == 2, None,
            crown, knuckle};
}

// Tanks with two ends, the cylinder with flat ends and the box take a tilt; tanks with one
// end, the sphere, the elliptic cylinder and the vertical cylinder stand level.
constexpr std::array<TankKind, kLast + 1> kKinds{{
    Kind(0, Cylinder, Flat, 0, true, None),
    TwoCones(1, 140),
    Kind(2, Cylinder, Spherical, 2, true, EndLength),
    Kind(3, Cylinder, Elliptic, 2, true, EndLength),
    Kind(4, Sphere, Flat, 0, false, None),
    Kind(5, EllipticCylinder, Flat, 0, false, Width),
    Kind(6, Cylinder, Elliptic, 1, false, EndLength),
    OneCone(7, 140),
    Kind(8, Cylinder, Spherical, 1, false, EndLength),
    TwoCones(9, 90),
    OneCone(10, 90),
    TwoCones(11, 75),
    OneCone(12, 75),
    TwoCones(13, 60),
    OneCone(14, 60),
    TwoCones(15, 45),
    OneCone(16, 45),
    TwoCones(17, 120),
    OneCone(18, 120),
    TorisphericalEnds(19, 2, 1.0, 0.1), // DIN 28011
    TorisphericalEnds(20, 1, 1.0, 0.1),
    TorisphericalEnds(21, 2, 0.8, 0.154), // DIN 28013
    TorisphericalEnds(22, 1, 0.8, 0.154),
    TorisphericalEnds(23, 2, 1.0, 0.06), // ASME flanged and dished
    TorisphericalEnds(24, 1, 1.0, 0.06),
    TorisphericalEnds(25, 2, 0, 0), // custom radii
    TorisphericalEnds(26, 1, 0, 0),
    Kind(27, Cylinder, PointedCone, 2, true, EndLength),
    Kind(28, Cylinder, PointedCone, 1, false, EndLength),
    Kind(29, VerticalCylinder, Flat, 0, false, None),
    Kind(30, Box, Flat, 0, true, Width),
}};

// Catches a missing row as well as a misplaced one: the list would then end early, place 30 would
// keep the default code 0, and 0 != 30 stops the build.
constexpr bool CodesMatchPlaces() {
    for (int i = kFirst; i <= kLast; ++i) {
        if (kKinds[std::size_t(i)].code != i)
            return false;
    }
    return true;
}
static_assert(CodesMatchPlaces());

} // namespace

std::span<const TankKind> All() {
    return kKinds;
}

const TankKind* Find(int code) {
    return IsKnown(code) ? &kKinds[std::size_t(code)] : nullptr;
}

bool IsKnown(int code) {
    return code >= kFirst && code <= kLast;
}

bool ThirdIsWidth(int code) {
    const TankKind* kind = Find(code);
    return kind && kind->third == ThirdDimension::Width;
}

} // namespace tankkind
