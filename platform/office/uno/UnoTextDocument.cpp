/*
 * Puts a Writer document behind the TextDocument interface, turning each request into UNO calls on
 * one document reference. Calls on the office run under Guarded, so its exceptions come back as
 * refusals. The insert methods first look their bookmark up through Anchor and then work at the
 * end of its range. A table travels as an HTML fragment in a temporary file that the office
 * imports, after which the tables that are new in the document get a repeating heading row. The
 * document reference is shared by all methods until Close clears it, and the destructor closes
 * whatever is still open.
 */
#include "platform/office/uno/UnoTextDocument.h"

#include "platform/office/uno/UnoCalls.h"

#include <algorithm>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XDocumentInsertable.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/style/BreakType.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XBookmarksSupplier.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <set>
#include <string>
#include <unistd.h>

namespace office::uno {
namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// Escapes what would otherwise be read as markup. Quotes can stay, since the results go only
// between tags and not into attributes. Working byte by byte does no harm to UTF-8, because the
// bytes of a multi-byte character are never equal to these three ASCII characters.
std::string HtmlEscaped(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Writer lays a table out in time that grows faster than its rows: one table of 25005 rows
// takes minutes to count its pages, consecutive tables of a few hundred rows seconds. A long
// table therefore goes in as consecutive tables of at most this many rows, each starting with
// the heading row.
// (Measured with 25005 rows: tables of 500 rows 27 s for the whole certificate, of 1000 rows
// 37 s, of 2500 rows 59 s.)
constexpr std::size_t kRowsPerTable = 500;

// Appends one table holding the headings and the rows from first up to, but not including, end.
// The caller keeps end within rows.size(), as nothing is checked here.
void AppendTableHtml(std::string& html, const std::vector<std::string>& headings,
                     const std::vector<std::vector<std::string>>& rows, std::size_t first,
                     std::size_t end) {
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">\n";
    // Whole-number division: three headings give 33% each, seven give 14%. With no headings the
    // loop does not run, so nothing is divided by zero.
    for (std::size_t c = 0; c < headings.size(); ++c)
        html += "<col width=\"" + std::to_string(100 / headings.size()) + "%\">";
    html += "\n<thead><tr>";
    for (const auto& heading : headings)
        html += "<th align=\"center\">" + HtmlEscaped(heading) + "</th>";
    html += "</tr></thead>\n<tbody>\n";
    for (std::size_t r = first; r < end; ++r) {
        html += "<tr>";
        for (const auto& cell : rows[r])
            html += "<td align=\"center\">" + HtmlEscaped(cell) + "</td>";
        html += "</tr>\n";
    }
    html += "</tbody></table>\n";
}

// The table as an HTML fragment: the office takes a whole table in one import far faster
// than cell by cell through its table interface.
std::string TableHtml(const TextTable& table) {
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
    // Only a guess at the size, about 80 bytes a row, to spare repeated growing; a longer text
    // still fits.
    html.reserve(html.size() + 80 * (table.rows.size() + 1));
    std::size_t first = 0;
    // The test comes last so that a table without rows still yields one table with its headings.
    // With 25005 rows the passes cover 0 to 500, 500 to 1000 and so on; the 51st takes the last 5
    // rows, from 25000 to 25005.
    do {
        const std::size_t end = std::min(first + kRowsPerTable, table.rows.size());
        AppendTableHtml(html, table.headings, table.rows, first, end);
        first = end;
    } while (first < table.rows.size());
    html += "</body></html>\n";
    return html;
}

// A file of this user's only, in the temporary folder, removed when the object goes.
class TemporaryFile {
public:
    // Creates the file, writes the whole content and hands over the object that will remove it.
    // The suffix stays at the end of the name, so the file keeps its extension.
    static Result<TemporaryFile> Write(const std::string& suffix, const std::string& content) {
        std::string name = (std::filesystem::temp_directory_path() / "livex-XXXXXX").string();
        name += suffix;
        // mkstemps replaces the six X before the suffix in place, which is why it needs the suffix
        // length and a writable string. It creates the file itself, so the name cannot be one
        // already in use.
        const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
        if (fd < 0)
            return Refuse("no temporary file can be made in " +
                          std::filesystem::temp_directory_path().string());
        // Takes charge of the file before anything is written, so that the return on a failed
        // write below removes it too.
        TemporaryFile file(name);
        std::size_t written = 0;
        // One write may take fewer bytes than asked, so the loop goes on from where the last one
        // stopped.
        while (written < content.size()) {
            const auto n = ::write(fd, content.data() + written, content.size() - written);
            if (n <= 0) {
                ::close(fd);
                return Refuse("the temporary file " + name + " cannot be written");
            }
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
        return file;
    }
    // Empties the path of the source, so that only the object moved to unlinks the file.
    TemporaryFile(TemporaryFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

// The names are the office's own identifiers for its export filters and must be spelled exactly
// so; they are not texts for the user.
OUString FilterName(DocumentFormat format) {
    switch (format) {
    case DocumentFormat::Word97:
        return "MS Word 97";
    case DocumentFormat::Word2007:
        return "MS Word 2007 XML";
    case DocumentFormat::Pdf:
        return "writer_pdf_Export";
    }
    // Reached only by a value outside the enumeration.
    return "MS Word 97";
}

// Holds the document from construction on and closes it at the end, so nobody else should close it
// meanwhile. After Close the methods that need the document give a refusal, because querying an
// empty reference with UNO_QUERY_THROW throws inside Guarded.
class UnoTextDocument final : public TextDocument {
public:
    explicit UnoTextDocument(Reference<css::lang::XComponent> document)
        : document_(std::move(document)) {}
    ~UnoTextDocument() override { (void)Close(); }

    Result<bool> HasBookmark(const std::string& bookmark) override {
        return Guarded([&] {
            const Reference<css::text::XBookmarksSupplier> supplier(document_, UNO_QUERY_THROW);
            // UNO's boolean is a small integer type; the conversion makes Guarded return
            // Result<bool>, as the interface asks.
            return bool(supplier->getBookmarks()->hasByName(FromUtf8(bookmark)));
        });
    }

    Result<> InsertAtBookmark(const std::string& bookmark, const std::string& text) override {
        auto anchor = Anchor(bookmark);
        if (!anchor)
            return std::unexpected(anchor.error());
        return Guarded([&] {
            const Reference<css::text::XTextRange>& range = *anchor;
            // Inserting at the end of the range, with false as the last argument, adds the text
            // after what the bookmark covers instead of replacing it.
            range->getText()->insertString(range->getEnd(), FromUtf8(text), false);
        });
    }

    // Imports the table's HTML at the end of the bookmark's range. The bookmark is looked up
    // first, so a missing one costs neither building the HTML nor a temporary file. The fragment
    // object must live until the import is done, since its destructor deletes the file the URL
    // points to.
    Result<> InsertTableAtBookmark(const std::string& bookmark, const TextTable& table) override {
        auto anchor = Anchor(bookmark);
        if (!anchor)
            return std::unexpected(anchor.error());
        auto fragment = TemporaryFile::Write(".html", TableHtml(table));
        if (!fragment)
            return std::unexpected(fragment.error());
        const auto url = FileUrl(fragment->path());
        if (!url)
            return Refuse("not a valid file name: " + fragment->path());
        return Guarded([&] {
            // The import does not return the tables it made, so they are found by comparing the
            // names before and after. This must be read before the insertion; a 1200-row table,
            // for example, adds three names.
            const std::set<OUString> before = TableNames();
            const Reference<css::text::XTextRange>& range = *anchor;
            const Reference<css::document::XDocumentInsertable> cursor(
                range->getText()->createTextCursorByRange(range->getEnd()), UNO_QUERY_THROW);
            cursor->insertDocumentFromURL(
                *url, Properties({Property("FilterName", Any(OUString("HTML (StarWriter)")))}));
            // The heading row comes back at the top of every page the table runs onto.
            for (const OUString& name : TableNames()) {
                // Tables that were in the document earlier keep their own heading settings.
                if (before.contains(name))
                    continue;
                const Reference<css::beans::XPropertySet> inserted(Tables()->getByName(name),
                                                                   UNO_QUERY_THROW);
                inserted->setPropertyValue("RepeatHeadline", Any(true));
                inserted->setPropertyValue("HeaderRowCount", Any(sal_Int32(1)));
            }
        });
    }

    // Asks the document's current controller, as the page count is a property of the view. A
    // document without a controller therefore gives a refusal, not a count of 0.
    Result<int> PageCount() override {
        return Guarded([&] {
            const Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
            const Reference<css::beans::XPropertySet> view(model->getCurrentController(),
                                                           UNO_QUERY_THROW);
            sal_Int32 pages = 0;
            view->getPropertyValue("PageCount") >>= pages;
            return static_cast<int>(pages);
        });
    }

    // A new empty paragraph after the bookmark's, starting a page. Each call adds one.
    Result<> InsertPageBreakAtBookmark(const std::string& bookmark) override {
        auto anchor = Anchor(bookmark);
        if (!anchor)
            return std::unexpected(anchor.error());
        return Guarded([&] {
            const Reference<css::text::XTextRange>& range = *anchor;
            const Reference<css::text::XText> text = range->getText();
            const Reference<css::text::XParagraphCursor> cursor(
                text->createTextCursorByRange(range->getEnd()), UNO_QUERY_THROW);
            // Moves past the rest of the bookmark's paragraph, so that the new break does not
            // split its text.
            cursor->gotoEndOfParagraph(false);
            text->insertControlCharacter(Reference<css::text::XTextRange>(cursor, UNO_QUERY_THROW),
                                         css::text::ControlCharacter::PARAGRAPH_BREAK, false);
            // A second cursor starts from where the first one ends after the insertion, to reach
            // the paragraph that is to start the page.
            const Reference<css::text::XParagraphCursor> next(
                text->createTextCursorByRange(cursor->getEnd()), UNO_QUERY_THROW);
            next->gotoStartOfParagraph(false);
            const Reference<css::beans::XPropertySet> paragraph(next, UNO_QUERY_THROW);
            // The break is a property of the paragraph itself, placed before it, so no separate
            // break character is inserted.
            paragraph->setPropertyValue("BreakType", Any(css::style::BreakType_PAGE_BEFORE));
        });
    }

    Result<> SaveAs(const std::filesystem::path& file, DocumentFormat format) override {
        return StoreReplacing(document_, file, FilterName(format));
    }

    // Can be called repeatedly: clearing the reference makes a later call, such as the
    // destructor's, do nothing. It reports success even if the office objects, since CloseQuietly
    // drops that refusal.
    Result<> Close() override {
        if (!document_.is())
            return {};
        CloseQuietly(document_);
        document_.clear();
        return {};
    }

private:
    // Finds the text range a bookmark marks. An office exception and a missing bookmark are kept
    // apart: the first arrives as a failed result, the second as an empty reference, which becomes
    // a refusal naming the bookmark. On success the reference is therefore never empty.
    Result<Reference<css::text::XTextRange>> Anchor(const std::string& bookmark) {
        auto anchor = Guarded([&]() -> Reference<css::text::XTextRange> {
            const Reference<css::text::XBookmarksSupplier> supplier(document_, UNO_QUERY_THROW);
            const Reference<css::container::XNameAccess> bookmarks = supplier->getBookmarks();
            const OUString name = FromUtf8(bookmark);
            if (!bookmarks->hasByName(name))
                return {};
            const Reference<css::text::XTextContent> content(bookmarks->getByName(name),
                                                             UNO_QUERY_THROW);
            return content->getAnchor();
        });
        if (!anchor)
            return std::unexpected(anchor.error());
        if (!anchor->is())
            return Refuse("the document has no bookmark " + bookmark);
        return *anchor;
    }

    // Lets office exceptions through, as does TableNames, so both must be called inside Guarded.
    Reference<css::container::XNameAccess> Tables() const {
        const Reference<css::text::XTextTablesSupplier> supplier(document_, UNO_QUERY_THROW);
        return supplier->getTextTables();
    }

    std::set<OUString> TableNames() const {
        const auto names = Tables()->getElementNames();
        return {names.begin(), names.end()};
    }

    Reference<css::lang::XComponent> document_;
};

} // namespace

// Asks for the XTextDocument interface to tell a text document from other kinds. When the result
// is null the document has not been closed and remains the caller's to close; otherwise the
// returned object closes it.
std::unique_ptr<TextDocument> MakeTextDocument(const Reference<css::lang::XComponent>& document) {
    if (!Reference<css::text::XTextDocument>(document, UNO_QUERY).is())
        return nullptr;
    return std::make_unique<UnoTextDocument>(document);
}

} // namespace office::uno
