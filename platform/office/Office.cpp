/*
 * Turns cell positions into spreadsheet names and file extensions into save formats. The extension
 * is compared exactly, so ".XLS" gives none and the caller must handle that.
 */
#include "platform/office/Office.h"

namespace office {

std::string CellAddress::Name() const {
    // Columns after "Z" continue "AA", "AB", … as in every spreadsheet.
    std::string letters;
    // There is no digit for zero, hence the n - 1. Column 27 starts with n = 28: 27 % 26 = 1 gives
    // "B", then n = 1 gives "A" in front, so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters + std::to_string(row);
}

std::optional<SpreadsheetFormat> SpreadsheetFormatOfName(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".xls")
        return SpreadsheetFormat::Excel97;
    if (extension == ".xlsx")
        return SpreadsheetFormat::Excel2007;
    if (extension == ".ods")
        return SpreadsheetFormat::OpenDocument;
    return std::nullopt;
}

std::optional<DocumentFormat> DocumentFormatOfName(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".doc")
        return DocumentFormat::Word97;
    if (extension == ".docx")
        return DocumentFormat::Word2007;
    if (extension == ".pdf")
        return DocumentFormat::Pdf;
    return std::nullopt;
}

} // namespace office
