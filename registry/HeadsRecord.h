#pragma once
// A tank's heads as the registry and its exports keep them: a compact JSON object holding
// only what the tank names (a custom head's radii, a vertical tank's bottom and top with their
// heights, the head as a word), an empty text for a tank of the first kinds.

#include "calc/ShapeDetails.h"

#include <optional>
#include <string>
#include <string_view>

namespace registry {

std::string HeadsText(const ShapeDetails& heads);
// Members missing keep their defaults; nothing when the text is no JSON object or names a
// head unknown.
std::optional<ShapeDetails> HeadsOfText(std::string_view text);

} // namespace registry
