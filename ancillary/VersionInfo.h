#pragma once
// The program's version and build stamp, as the main caption and the About box show them.

#include <string>
#include <string_view>

// The file version with up to two trailing ".0" removed: 1.3.2.0 → 1.3.2, 1.3.0.0 → 1.3.
std::string ShortenFileVersion(std::string_view fileVersion);

// The program's own file version, shortened.
std::string GetVersionText();

// When the program was compiled, in the compiler's fixed forms: "Nov  5 2021", "09:07:15".
struct BuildStamp {
    std::string_view date;
    std::string_view time;
};
BuildStamp ProgramBuildStamp();

// A compile date ("Mmm dd yyyy", the day padded with a space) as "dd.mm.yyyy". An unknown
// month reads as January; a day or year that is not a number gives the text unchanged; a
// date that does not exist keeps its numbers ("30.02.2021").
std::string BuildDateText(std::string_view compileDate);
