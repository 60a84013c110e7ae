#include "files/TextTableWriter.h"

#include "core/NumberText.h"
#include "core/Rs.h"
#include "core/TextEncoding.h"
#include "platform/ReplaceFile.h"

namespace {

// A volume as the file holds it: narrowed to single precision, 3 decimals.
std::optional<std::string> VolumeText(std::string_view shown, char decimalSeparator) {
    const auto value = numtext::ParseFloat(shown, decimalSeparator);
    if (!value)
        return std::nullopt;
    return numtext::FormatFixed(static_cast<float>(*value), 3, decimalSeparator);
}

std::unexpected<Refusal> NotANumber(std::string_view text) {
    return Refuse(rs::Id::NotANumber, {std::string(text)});
}

Result<> BuildAndWrite(const std::filesystem::path& file, std::string_view heightText,
                       std::string_view fullVolumeText, const CalibrationTable& table,
                       char decimalSeparator, FileProgress& progress) {
    const auto fullVolume = VolumeText(fullVolumeText, decimalSeparator);
    if (!fullVolume)
        return NotANumber(fullVolumeText);
    std::string text;
    text.reserve(static_cast<std::size_t>(table.RowCount() + 2) * 24);
    text.append(heightText).append("\t").append(*fullVolume).append("\r\n");
    int index = 0;
    for (const TableRow& row : table.Rows()) {
        progress.SetPosition(index++);
        const auto volume = VolumeText(row.volume, decimalSeparator);
        if (!volume)
            return NotANumber(row.volume);
        text.append(row.level).append("\t").append(*volume).append("\r\n");
    }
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
