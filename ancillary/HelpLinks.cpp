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

namespace {

// Every byte but the unreserved characters of RFC 3986 as %XX, so that no text of a
// translation ("&", "#", "?", spaces, Cyrillic) can add to or cut the address.
std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved)
            out += c;
        else
            out.append({'%', kHex[byte >> 4], kHex[byte & 0x0F]});
    }
    return out;
}

} // namespace

std::string SupportMessageAddress(std::string_view supportEmail) {
    return "mailto:" + std::string(supportEmail) +
           "?subject=" + PercentEncoded(rs::Text(rs::Id::SupportMessageSubject));
}
