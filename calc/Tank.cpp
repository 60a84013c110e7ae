/*
 * Stateless lookups from a geometry code to its known range, whether it takes a tilt, and its
 * truncated-cone ends.
 */
#include "calc/Tank.h"

namespace tankcode {

bool IsKnown(int code) {
    return code >= kFirst && code <= kLast;
}

bool TakesTilt(int code) {
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 9:
    case 11:
    case 13:
    case 15:
    case 17:
        return true;
    default:
        return false;
    }
}

int ConeEnds(int code) {
    switch (code) {
    case 1:
    case 9:
    case 11:
    case 13:
    case 15:
    case 17:
        return 2;
    case 7:
    case 10:
    case 12:
    case 14:
    case 16:
    case 18:
        return 1;
    default:
        return 0;
    }
}

// Each angle serves one two-ended and one one-ended code, such as 11 and 12 at 75°. Codes listed
// here must match those with a non-zero ConeEnds.
std::optional<float> ConeAngle(int code) {
    switch (code) {
    case 1:
    case 7:
        return 140.0f;
    case 9:
    case 10:
        return 90.0f;
    case 11:
    case 12:
        return 75.0f;
    case 13:
    case 14:
        return 60.0f;
    case 15:
    case 16:
        return 45.0f;
    case 17:
    case 18:
        return 120.0f;
    default:
        return std::nullopt;
    }
}

} // namespace tankcode
