/*
 * Makes a calibration certificate by filling a template through the office interface.
 * CertificateBookmarks and CertificateTable only prepare texts and touch no document; Fill puts
 * them in, first the bookmarks, then the table, and last pads the document with page breaks.
 * WriteCertificate wraps this with the progress window and the saving. The first refusal stops the
 * work and is passed up, so a document that was not filled completely is not saved.
 */
#include "reports/Certificate.h"

#include "core/OriginTexts.h"
#include "core/RowTexts.h"
#include "core/Rs.h"

namespace {

// Four pages make a folded sheet; a break adds at most one page, so three breaks at most.
constexpr int kPagesPerSheet = 4;

std::string FieldText(const std::string& typed) {
    return typed.empty() ? std::string(" ") : typed;
}

// Page breaks at END until the page count is a multiple of four. A break that adds no page
// (END placed where the office does not break pages) ends the padding with a refusal rather
// than looping.
Result<> PadToWholeSheets(office::TextDocument& document) {
    auto pages = document.PageCount();
    if (!pages)
        return std::unexpected(pages.error());
    // Five pages take three breaks to reach eight; four or eight take none.
    while (*pages % kPagesPerSheet != 0) {
        if (auto broken = document.InsertPageBreakAtBookmark(kEndBookmark); !broken)
            return broken;
        auto after = document.PageCount();
        if (!after)
            return std::unexpected(after.error());
        // Each pass has to raise the count, which is what makes the loop end.
        if (*after <= *pages)
            return Refuse(std::string("a page break at the bookmark ") + kEndBookmark +
                          " adds no page");
        pages = after;
    }
    return {};
}

Result<> Fill(office::TextDocument& document, const CertificateFields& fields,
              const CalibrationTable& table, FileProgress& progress) {
    // Counts the bookmarks filled; a skipped optional one does not move the progress.
    int position = 0;
    for (const BookmarkText& bookmark : CertificateBookmarks(fields, table.Header().origin)) {
        if (bookmark.optional) {
            // A failed question is refused, unlike the answer that the bookmark is absent, which
            // only skips it.
            const auto present = document.HasBookmark(bookmark.bookmark);
            if (!present)
                return std::unexpected(present.error());
            if (!*present)
                continue;
        }
        if (auto inserted = document.InsertAtBookmark(bookmark.bookmark, bookmark.text); !inserted)
            return inserted;
        progress.SetPosition(++position);
    }
    if (auto inserted = document.InsertTableAtBookmark(kTableBookmark, CertificateTable(table));
        !inserted)
        return inserted;
    // On the scale of row count + 10 set in WriteCertificate, a table of 100 rows stands at 108
    // here, and at 109 when saving starts.
    progress.SetPosition(table.RowCount() + 8);
    // Padding comes last because the table's length decides the page count.
    return PadToWholeSheets(document);
}

} // namespace

std::vector<BookmarkText> CertificateBookmarks(const CertificateFields& fields,
                                               const TableOrigin& origin) {
    std::vector<BookmarkText> bookmarks;
    bookmarks.push_back(
        {"TAB_INFO", fields.providedByCustomer
                         ? rs::Text(rs::Id::OriginSuppliedByCustomer)
                         : rs::Format(rs::Id::OriginComputed, {fields.programVersion})});
    // Without a value the bookmark is left out of the list altogether, so the template's text
    // stays; an empty value would write a space there.
    if (fields.shapeText)
        bookmarks.push_back({"T_TYPE", FieldText(*fields.shapeText)});
    if (fields.bottomText)
        bookmarks.push_back({"T_DN", FieldText(*fields.bottomText)});
    bookmarks.push_back({"T_H", FieldText(fields.height)});
    bookmarks.push_back({"T_L", FieldText(fields.shellLength)});
    bookmarks.push_back({"T_HD", FieldText(fields.headLength)});
    bookmarks.push_back({"T_STEP", FieldText(fields.step)});
    bookmarks.push_back({"T_VOL", FieldText(fields.fullVolume)});
    std::string notes;
    // Two notes become "first; second"; no notes leave an empty text, which FieldText turns into a
    // space.
    for (const std::string& note : TableOriginNotes(origin, fields.decimalSeparator))
        notes += (notes.empty() ? "" : "; ") + note;
    // The closing `true` marks the bookmark optional, here and in the two below; the ones above
    // must be in the template, or Fill is refused.
    bookmarks.push_back(
        {"T_TILT", FieldText(OriginTiltText(origin, fields.decimalSeparator).value_or("")), true});
    bookmarks.push_back({"T_VESSELS", FieldText(OriginVesselsText(origin).value_or("")), true});
    bookmarks.push_back({"T_NOTES", FieldText(notes), true});
    return bookmarks;
}

office::TextTable CertificateTable(const CalibrationTable& table) {
    office::TextTable text;
    text.headings = {
        rs::Text(rs::Id::CertificateLevelHeading), rs::Text(rs::Id::CertificateVolumeHeading),
        rs::Text(rs::Id::CertificateKHeading), rs::Text(rs::Id::CertificatePercentHeading)};
    text.rows.reserve(static_cast<std::size_t>(table.RowCount()));
    // The order of the cells must match the order of the headings above.
    for (const TableRow& row : rowtext::Rows(table))
        text.rows.push_back({row.level, row.volume, row.k, row.percent});
    return text;
}

Result<> WriteCertificate(office::TextDocument& document, const CertificateFields& fields,
                          const CalibrationTable& table, const std::filesystem::path& file,
                          office::DocumentFormat format, FileProgress& progress) {
    progress.Show(rs::Text(rs::Id::ExportingToWord), table.RowCount() + 10);
    auto written = Fill(document, fields, table, progress);
    // Saving only after a complete fill leaves an existing file of that name alone when the fill
    // is refused.
    if (written) {
        progress.SetPosition(table.RowCount() + 9);
        written = document.SaveAs(file, format);
    }
    // Hidden before the result is looked at, so that both ways out close the window.
    progress.Hide();
    // The text names the file and the office's message; the reason falls back to that message when
    // the error carries none.
    if (!written)
        return Refuse(rs::Id::CertificateNotSaved, {file.string(), written.error().message},
                      written.error().reason.empty() ? written.error().message
                                                     : written.error().reason);
    return {};
}
