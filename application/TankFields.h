#pragma once
// The tank inputs as texts, as the main window's fields hold them and the command line's
// options give them: read into the numbers a tank is prepared from (a text that is no number
// is refused and pointed at), and written back as the fields show them afterwards (an
// unknown as "0", the derived dimension, the full volume).

#include "calc/TankInput.h"
#include "core/Rs.h"

#include <array>
#include <optional>
#include <string>

struct TankInputTexts {
    std::string height;      // H, mm
    std::string shellLength; // L, mm
    std::string headLength;  // L1, or the width W of an elliptic cylinder, mm
    std::string step;        // calibration step, whole mm
    std::string fullVolume;  // V, m³
    std::string tilt;        // degrees
    std::string vesselCount; // communicating vessels
    // A custom torispherical head: crown and knuckle radii as fractions of the diameter.
    std::string crown{};
    std::string knuckle{};
    // A vertical cylinder's bottom and top, and the heights of a cone, cap or half-ellipsoid
    // there, mm.
    HeadChoice bottom = HeadChoice::Flat;
    HeadChoice top = HeadChoice::Flat;
    std::string bottomHeight{};
    std::string topHeight{};
};

using TankInputTextField = std::string TankInputTexts::*;

// The heads a vertical cylinder's bottom and top are chosen among, in the order the window
// lists them, and the word of each in the interface language.
inline constexpr std::array kHeadChoices{
    HeadChoice::Flat,     HeadChoice::Cone,     HeadChoice::Sphere, HeadChoice::Ellipse,
    HeadChoice::Din28011, HeadChoice::Din28013, HeadChoice::AsmeFd};
rs::Id HeadChoiceName(HeadChoice choice);

// The heads of a kind that takes them with the tank, in words for the documents: the radii of
// a custom torispherical head, a vertical cylinder's bottom and top with their heights. Empty
// for every other kind, whose catalogue words say it all.
std::string HeadsText(int code, const TankInputTexts& texts);

// Whether a field takes a number with decimals: the dimensions, the volume and the tilt do (a
// fitted tank's dimensions and a file's height have them); the step and the vessel count are
// whole numbers. The window's key filters and every command that reads the fields follow it.
bool TakesDecimals(TankInputTextField field);

// The inputs written as the fields take them: each number in its shortest form, a dimension
// of 0 left empty.
TankInputTexts TextsOf(const TankInputs& inputs, char decimalSeparator);

struct PreparedTankFields {
    TankInputTexts texts; // what the fields show now, also after a refusal
    Result<Tank> tank;    // the complete tank, or the message the run stops with
    // The field a refusal points at; none when the refusal is about the inputs as a whole.
    TankInputTextField faultyField = nullptr;
    // The numbers the texts were read as (unknowns 0); none when a field is no number.
    std::optional<TankInputs> inputs = std::nullopt;
};

PreparedTankFields PrepareTankFields(int code, const TankInputTexts& texts, char decimalSeparator);
// The same for inputs that are numbers already (the command line's), with the texts the
// fields would show.
PreparedTankFields PrepareTankFields(int code, const TankInputs& inputs, char decimalSeparator);
