#pragma once
// The calibration certificate: a text document made from the certificate template, filled at
// its bookmarks with the tank's values and the table's origin, the table's rows put in at
// FIRST as one table under a heading row, and page breaks added at END until the page count
// is a multiple of four (the certificate is printed on folded sheets). Only the office
// interface is used, so the filling is tested with a recording document.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "files/FileProgress.h"
#include "platform/office/Office.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The texts the certificate takes from the main window, as typed (no units).
struct CertificateFields {
    // The type's form and its ends; nothing for a table without a type (from a file or a
    // gauge), whose certificate keeps the template's texts there.
    std::optional<std::string> shapeText;
    std::optional<std::string> bottomText;
    std::string height;
    std::string shellLength;
    std::string headLength;
    std::string step;
    std::string fullVolume;
    bool providedByCustomer = false;
    // The program's own version, which the origin sentence of a computed table names.
    std::string programVersion;
    char decimalSeparator = '.'; // of the texts the certificate makes itself (the tilt)
};

struct BookmarkText {
    std::string bookmark;
    std::string text;
    // Filled only where the template has the bookmark: an older template without it still
    // makes a certificate.
    bool optional = false;
};

// The bookmarks to fill, in the order they are filled, with their texts: the origin sentence
// at TAB_INFO, then T_TYPE and T_DN (for a table with a type), T_H, T_L, T_HD, T_STEP, T_VOL;
// then, where the template has them, what else made the table: T_TILT (degrees) and T_VESSELS
// of a computed table, and T_NOTES (its method, a correction by measurements, or the file or
// gauge it came from). An empty text is written as one space.
std::vector<BookmarkText> CertificateBookmarks(const CertificateFields& fields,
                                               const TableOrigin& origin);

// The rows as the list view shows them (level, volume, K, percentage), under the headings.
office::TextTable CertificateTable(const CalibrationTable& table);

inline constexpr const char* kTableBookmark = "FIRST";
inline constexpr const char* kEndBookmark = "END";

// Fills `document` and saves it as `file` in `format`, with the progress window shown
// meanwhile (hidden again in every case). A failure of the office (a bookmark missing from
// the template, a file that cannot be written) is refused with the certificate-not-saved
// text and the office's reason; a file of that name is then left as it was. The document
// stays open either way: the caller shows or closes it.
Result<> WriteCertificate(office::TextDocument& document, const CertificateFields& fields,
                          const CalibrationTable& table, const std::filesystem::path& file,
                          office::DocumentFormat format, FileProgress& progress);
