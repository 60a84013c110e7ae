#pragma once
// The lines of the About box that the program composes.

#include "ancillary/VersionInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

// "версия 1.3.2 от 05.11.2021 09:07:15": the version, the build date and the build time.
std::string VersionLine(std::string_view versionText, const BuildStamp& stamp);

// "Доступно памяти: 8 123 456 Кбайт": the available memory in whole kilobytes, its thousands
// separated by `groupSeparator` (the locale's).
std::string FreeMemoryLine(std::uint64_t availableBytes, std::string_view groupSeparator);
