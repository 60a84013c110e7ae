#include "ancillary/HelpLinks.h"

#include "core/Rs.h"

#include <cctype>

std::filesystem::path ManualFile(const std::filesystem::path& programDir,
                                 std::string_view languageCode) {
    std::string name(languageCode);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return programDir / "doc" / (name + "_manual.pdf");
}

std::string SupportMessageAddress(std::string_view supportEmail) {
    return "mailto:" + std::string(supportEmail) +
           "?subject=" + rs::Text(rs::Id::SupportMessageSubject);
}
