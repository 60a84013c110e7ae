#pragma once
// The program's version as shown in the main caption and the About box.

#include <string>
#include <string_view>

// The file version with up to two trailing ".0" removed: 1.3.2.0 → 1.3.2, 1.3.0.0 → 1.3.
std::string ShortenFileVersion(std::string_view fileVersion);

// The program's own file version, shortened.
std::string GetVersionText();
