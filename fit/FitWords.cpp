/*
 * Turns a fitted value's state and its parameter into string literals, which live as long as the
 * program and are not freed.
 */
#include "fit/FitWords.h"

#include "calc/TankKind.h"

const char* FittedStateName(FittedValue::Kind kind) {
    switch (kind) {
    case FittedValue::Kind::Fitted:
        return "fitted";
    case FittedValue::Kind::Held:
        return "held";
    case FittedValue::Kind::AtLimit:
        return "limit";
    case FittedValue::Kind::NotDetermined:
        break;
    }
    // NotDetermined breaks out to here, so the function returns a string even for a value outside
    // the enum.
    return "not-determined";
}

const char* FitParameterName(int code, FitParameter parameter) {
    switch (parameter) {
    case FitParameter::Height:
        return "H";
    case FitParameter::ShellLength:
        return "L";
    case FitParameter::EndLength:
        return tankkind::ThirdIsWidth(code) ? "W" : "L1";
    case FitParameter::Tilt:
        return "tilt";
    case FitParameter::LevelOffset:
        return "offset";
    case FitParameter::DeadVolume:
        break;
    }
    return "dead";
}
