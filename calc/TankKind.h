#pragma once
// What each geometry code of the tank catalogue stands for: the body, its ends, whether it
// takes a tilt and what its third dimension is. Every layer asks here instead of testing
// codes, so each rule about a kind of tank is written once.

#include <optional>
#include <span>

enum class TankBody { Cylinder, EllipticCylinder, Sphere };

// The shape of a cylinder's ends; flat ends add no volume of their own.
enum class EndShape { Flat, Spherical, Elliptic, Cone };

// What the third dimension (after the height and the shell length) is: the length of an
// end L1, the width W of an elliptic cylinder, or nothing.
enum class ThirdDimension { None, EndLength, Width };

struct TankKind {
    int code = 0;
    TankBody body = TankBody::Cylinder;
    EndShape ends = EndShape::Flat;
    int endCount = 0;       // shaped ends: 0, 1 or 2
    float coneAngleDeg = 0; // full apex angle of cone ends; 0 for any other end
    bool takesTilt = false;
    ThirdDimension third = ThirdDimension::None;

    bool HasShellLength() const { return body != TankBody::Sphere; }
    bool HasTwoEnds() const { return endCount == 2; }
    bool HasConeEnds() const { return ends == EndShape::Cone; }
    // The apex angle of cone ends; nothing for a kind without them.
    std::optional<float> ConeAngle() const {
        return HasConeEnds() ? std::optional<float>(coneAngleDeg) : std::nullopt;
    }
};

namespace tankkind {

constexpr int kFirst = 0;
constexpr int kLast = 18;

// Every kind in the order of its code.
std::span<const TankKind> All();

// The kind of a geometry code; nullptr for a code outside the catalogue's geometries.
const TankKind* Find(int code);

bool IsKnown(int code);

// Whether the third dimension of a code is a width rather than an end length (false for an
// unknown code): the fields, the workbooks and the fit name it accordingly.
bool ThirdIsWidth(int code);

} // namespace tankkind
