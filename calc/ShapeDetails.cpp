/*
 * Converts head choices to and from their words by searching one table, and tells which choices
 * need a height.
 */
#include "calc/ShapeDetails.h"

#include <array>
#include <utility>

namespace headchoice {
namespace {

// Both directions read this table, so a new choice needs an entry here and a larger array size.
constexpr std::array<std::pair<HeadChoice, std::string_view>, 7> kWords{{
    {HeadChoice::Flat, "flat"},
    {HeadChoice::Cone, "cone"},
    {HeadChoice::Sphere, "sphere"},
    {HeadChoice::Ellipse, "ellipse"},
    {HeadChoice::Din28011, "din28011"},
    {HeadChoice::Din28013, "din28013"},
    {HeadChoice::AsmeFd, "asme-fd"},
}};

} // namespace

std::string_view Word(HeadChoice choice) {
    for (const auto& [each, word] : kWords) {
        if (each == choice)
            return word;
    }
    // A value not in the table gives an empty word.
    return {};
}

// The match is exact, including case: "Flat" gives nothing.
std::optional<HeadChoice> FromWord(std::string_view word) {
    for (const auto& [each, known] : kWords) {
        if (known == word)
            return each;
    }
    return std::nullopt;
}

bool TakesHeight(HeadChoice choice) {
    return choice == HeadChoice::Cone || choice == HeadChoice::Sphere ||
           choice == HeadChoice::Ellipse;
}

} // namespace headchoice
