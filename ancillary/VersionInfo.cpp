#include "ancillary/VersionInfo.h"

std::string ShortenFileVersion(std::string_view fileVersion) {
    std::string text(fileVersion);
    for (int i = 0; i < 2; ++i) {
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
            text.resize(text.size() - 2);
    }
    return text;
}

std::string GetVersionText() {
    return ShortenFileVersion(LIVEX_FILE_VERSION);
}
