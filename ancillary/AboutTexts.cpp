/*
 * Joins resource-string words with version, build and memory values, so the lines follow the
 * language applied last.
 */
#include "ancillary/AboutTexts.h"

#include "core/Rs.h"

std::string VersionLine(std::string_view versionText, const BuildStamp& stamp) {
    return rs::Text(rs::Id::VersionWord) + " " + std::string(versionText) + " " +
           rs::Text(rs::Id::DatedWord) + " " + BuildDateText(stamp.date) + " " +
           std::string(stamp.time);
}

std::string FreeMemoryLine(std::uint64_t availableBytes, std::string_view groupSeparator) {
    const std::string digits = std::to_string(availableBytes >> 10);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counting from the right end: for 8123456 the separator precedes i = 1 (6 digits left)
        // and i = 4 (3 left), giving 8 123 456.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += groupSeparator;
        grouped += digits[i];
    }
    return rs::Format(rs::Id::FreeMemory, {grouped});
}
