#pragma once
// What each geometry code of the tank catalogue stands for: the body, its ends, whether it
// takes a tilt and what its third dimension is. Every layer asks here instead of testing
// codes, so each rule about a kind of tank is written once.

#include <optional>
#include <span>

// A vertical cylinder's bottom and top are chosen with the tank (ShapeDetails); a box is a
// rectangular tank.
enum class TankBody { Cylinder, EllipticCylinder, Sphere, VerticalCylinder, Box };

// The shape of a cylinder's ends; flat ends add no volume of their own. A cone end is cut
// off at a fixed apex angle, a pointed cone end runs to its apex over the end length.
enum class EndShape { Flat, Spherical, Elliptic, Cone, Torispherical, PointedCone };

// What the third dimension (after the height and the shell length) is: the length of an
// end L1, the width W of an elliptic cylinder, or nothing.
enum class ThirdDimension { None, EndLength, Width };

inline constexpr int kLastWithMethod = 18;

struct TankKind {
    int code = 0;
    TankBody body = TankBody::Cylinder;
    EndShape ends = EndShape::Flat;
    int endCount = 0;       // shaped ends: 0, 1 or 2
    float coneAngleDeg = 0; // full apex angle of cone ends; 0 for any other end
    bool takesTilt = false;
    ThirdDimension third = ThirdDimension::None;
    // Torispherical ends of a standard: crown and knuckle radii as fractions of the
    // diameter; 0 for a custom head, whose radii come with the tank.
    double crownFraction = 0;
    double knuckleFraction = 0;

    bool HasShellLength() const { return body != TankBody::Sphere; }
    bool HasTwoEnds() const { return endCount == 2; }
    bool HasConeEnds() const { return ends == EndShape::Cone; }
    // A custom torispherical head takes its radii with the tank; a standard's brings them.
    bool TakesHeadRadii() const { return ends == EndShape::Torispherical && crownFraction == 0; }
    // A vertical cylinder's bottom and top are chosen with the tank.
    bool TakesChosenHeads() const { return body == TankBody::VerticalCylinder; }
    // The kinds added after the first nineteen take their volumes from closed forms and
    // quadrature in double whatever the method chosen; the method is for the first ones.
    bool TakesMethod() const { return code <= kLastWithMethod; }
    // The apex angle of cone ends; nothing for a kind without them.
    std::optional<float> ConeAngle() const {
        return HasConeEnds() ? std::optional<float>(coneAngleDeg) : std::nullopt;
    }
};

namespace tankkind {

constexpr int kFirst = 0;
constexpr int kLast = 30;

// Every kind in the order of its code.
std::span<const TankKind> All();

// The kind of a geometry code; nullptr for a code outside the catalogue's geometries.
const TankKind* Find(int code);

bool IsKnown(int code);

// Whether the third dimension of a code is a width rather than an end length (false for an
// unknown code): the fields, the workbooks and the fit name it accordingly.
bool ThirdIsWidth(int code);

} // namespace tankkind
