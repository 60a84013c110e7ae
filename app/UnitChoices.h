#pragma once
// The units the window offers, in the order of core/Units.h, with their names: the units menu
// and the question of a file's units list the same choices.

#include "app/RsQt.h"
#include "core/Units.h"

#include <array>

inline constexpr std::array kLengthChoices = {
    std::pair{units::Length::Millimetre, rs::Id::UnitNameMillimetre},
    std::pair{units::Length::Centimetre, rs::Id::UnitNameCentimetre},
    std::pair{units::Length::Metre, rs::Id::UnitNameMetre},
    std::pair{units::Length::Inch, rs::Id::UnitNameInch},
    std::pair{units::Length::Foot, rs::Id::UnitNameFoot},
};

inline constexpr std::array kVolumeChoices = {
    std::pair{units::Volume::CubicMetre, rs::Id::UnitNameCubicMetre},
    std::pair{units::Volume::Litre, rs::Id::UnitNameLitre},
    std::pair{units::Volume::UsGallon, rs::Id::UnitNameUsGallon},
    std::pair{units::Volume::ImperialGallon, rs::Id::UnitNameImperialGallon},
    std::pair{units::Volume::UsBarrel, rs::Id::UnitNameUsBarrel},
};

// "Сантиметры (см)": the name with the symbol the list and the panel show.
template <class Unit>
QString UnitChoiceText(Unit unit, rs::Id name) {
    return RsQ(name) + " (" + QString::fromStdString(units::Symbol(unit)) + ")";
}
