#pragma once
// What a tank of the later geometry codes needs beyond its height, length and third
// dimension: the radii of a custom torispherical head, and the bottom and top of a vertical
// cylinder.

#include <optional>
#include <string_view>

// The heads a vertical cylinder can have at its bottom or top. Flat adds nothing; a cone,
// a spherical cap and a half-ellipsoid take their height; the torispherical heads of the
// standards take theirs from the diameter.
enum class HeadChoice { Flat, Cone, Sphere, Ellipse, Din28011, Din28013, AsmeFd };

struct ShapeDetails {
    // A custom torispherical head: crown and knuckle radii as fractions of the diameter.
    double crownFraction = 0;
    double knuckleFraction = 0;
    // A vertical cylinder's bottom and top; the heights (mm) are read for a cone, a spherical
    // cap and a half-ellipsoid.
    HeadChoice bottom = HeadChoice::Flat;
    HeadChoice top = HeadChoice::Flat;
    double bottomHeight = 0;
    double topHeight = 0;

    bool operator==(const ShapeDetails&) const = default;
};

namespace headchoice {

// The word of a head on the command line and in stored inputs ("flat", "din28011", ...).
std::string_view Word(HeadChoice choice);
std::optional<HeadChoice> FromWord(std::string_view word);
// Whether the head's height is an input (a cone, a cap, a half-ellipsoid).
bool TakesHeight(HeadChoice choice);

} // namespace headchoice
