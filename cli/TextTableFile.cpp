/*
 * Builds the whole table as one UTF-8 text, converts it to Windows-1251 and writes it in binary
 * mode, so the CR LF ends go out unchanged. The bytes go to a ".partial" file beside the target,
 * and a rename puts it in place; if writing or renaming fails, that file is removed and the error
 * returned.
 */
#include "TextTableFile.h"

#include "NumberText.h"
#include "TextEncoding.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// A number text narrowed to single precision and written with 3 decimals.
std::string ThreeDecimals(const std::string& text, char sep) {
    // A text that does not parse is written as zero.
    return numtext::FormatFixed(float(numtext::ParseFloat(text, sep).value_or(0)), 3, sep);
}

} // namespace

std::string WriteTextTableFile(const std::string& path, const CalibrationTable& table,
                               const std::string& heightText, const std::string& fullVolumeText,
                               char decimalSeparator) {
    std::string text = heightText + "\t" + ThreeDecimals(fullVolumeText, decimalSeparator) + "\r\n";
    for (const TableRow& row : table.Rows())
        text += row.level + "\t" + ThreeDecimals(row.volume, decimalSeparator) + "\r\n";
    text += "-\r\n";

    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << textenc::Utf8ToCp1251(text);
        // Closing flushes the buffer, so a late write error shows in the test below.
        out.close();
        if (!out) {
            // Taken before the removal, which could change errno.
            const std::string reason = std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "cannot write " + temporary.string() + ": " + reason;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "cannot replace " + path + ": " + error.message();
    }
    return {};
}
