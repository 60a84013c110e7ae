#pragma once
// Texts between the program (UTF-8) and UNO (UTF-16), and file names as the office's URLs.

#include <optional>
#include <osl/file.hxx>
#include <rtl/ustring.hxx>
#include <string>

namespace office::uno {

using rtl::OString;
using rtl::OUString;

inline std::string ToUtf8(const OUString& text) {
    const OString utf8 = OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return {utf8.getStr(), static_cast<std::size_t>(utf8.getLength())};
}

inline OUString FromUtf8(const std::string& text) {
    return OStringToOUString(OString(text.c_str(), static_cast<sal_Int32>(text.size())),
                             RTL_TEXTENCODING_UTF8);
}

// "file:///…" with every character the URL form needs escaped; nothing for a name the
// office cannot take.
inline std::optional<OUString> FileUrl(const std::string& absolutePath) {
    OUString url;
    if (osl::FileBase::getFileURLFromSystemPath(FromUtf8(absolutePath), url) !=
        osl::FileBase::E_None)
        return std::nullopt;
    return url;
}

} // namespace office::uno
