/*
 * Builds the complete file text in memory, then encodes it and hands it over in one call, so a
 * full volume that does not read is refused before the target is touched. The progress display is
 * shown before this work and hidden after it, whether it succeeded or not.
 */
#include "files/TextTableWriter.h"

#include "core/NumberText.h"
#include "core/Rs.h"
#include "core/TextEncoding.h"
#include "platform/ReplaceFile.h"

namespace {

// The header's full volume as the file holds it: 3 decimals, as every volume of the file.
std::optional<std::string> FullVolumeText(std::string_view shown, char decimalSeparator) {
    // Parsed and formatted anew rather than copied: with a comma as separator, "12,5" becomes
    // "12,500".
    const auto value = numtext::ParseFloat(shown, decimalSeparator);
    if (!value)
        return std::nullopt;
    return numtext::FormatFixed(*value, 3, decimalSeparator);
}

std::unexpected<Refusal> NotANumber(std::string_view text) {
    return Refuse(rs::Id::NotANumber, {std::string(text)});
}

Result<> BuildAndWrite(const std::filesystem::path& file, std::string_view heightText,
                       std::string_view fullVolumeText, const CalibrationTable& table,
                       char decimalSeparator, FileProgress& progress) {
    const auto fullVolume = FullVolumeText(fullVolumeText, decimalSeparator);
    if (!fullVolume)
        return NotANumber(fullVolumeText);
    std::string text;
    // Room for the rows, the header and the end line at 24 bytes each, 288 for 10 rows; longer
    // lines just make the string grow.
    text.reserve(static_cast<std::size_t>(table.RowCount() + 2) * 24);
    text.append(heightText).append("\t").append(*fullVolume).append("\r\n");
    for (int i = 0; i < table.RowCount(); ++i) {
        progress.SetPosition(i);
        text.append(numtext::FormatGeneral(table.Level(i), decimalSeparator))
            .append("\t")
            .append(numtext::FormatFixed(table.Volume(i), 3, decimalSeparator))
            .append("\r\n");
    }
    // ReadTextTable refuses a file that lacks this line as having lost its end, so it must follow
    // the last row.
    text.append("-\r\n");
    return ReplaceFileContents(file, textenc::Encode(text, textenc::Encoding::Cp1251));
}

} // namespace

Result<> WriteTextTable(const std::filesystem::path& file, std::string_view heightText,
                        std::string_view fullVolumeText, const CalibrationTable& table,
                        char decimalSeparator, FileProgress& progress) {
    progress.Show(rs::Text(rs::Id::SavingFile), table.RowCount() + 1);
    auto written =
        BuildAndWrite(file, heightText, fullVolumeText, table, decimalSeparator, progress);
    progress.Hide();
    return written;
}
