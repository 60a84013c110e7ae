#include "calc/TankKind.h"

#include <array>

namespace tankkind {
namespace {

using enum TankBody;
using enum EndShape;
using enum ThirdDimension;

constexpr TankKind TwoCones(int code, float apex) {
    return {code, Cylinder, Cone, 2, apex, true, EndLength};
}

constexpr TankKind OneCone(int code, float apex) {
    return {code, Cylinder, Cone, 1, apex, false, EndLength};
}

// Tanks with two ends and the cylinder with flat ends take a tilt; tanks with one end, the
// sphere and the elliptic cylinder stand level.
constexpr std::array<TankKind, kLast + 1> kKinds{{
    {0, Cylinder, Flat, 0, 0, true, None},
    TwoCones(1, 140),
    {2, Cylinder, Spherical, 2, 0, true, EndLength},
    {3, Cylinder, Elliptic, 2, 0, true, EndLength},
    {4, Sphere, Flat, 0, 0, false, None},
    {5, EllipticCylinder, Flat, 0, 0, false, Width},
    {6, Cylinder, Elliptic, 1, 0, false, EndLength},
    OneCone(7, 140),
    {8, Cylinder, Spherical, 1, 0, false, EndLength},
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
}};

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
