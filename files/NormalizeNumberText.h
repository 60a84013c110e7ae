#pragma once

#include <string>
#include <string_view>

// Makes a number written with "." or "," readable with the locale's decimal separator:
// both become `decimalSeparator` and every ";" is dropped. Nothing else changes.
std::string NormalizeNumberText(std::string_view text, char decimalSeparator);
