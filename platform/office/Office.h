#pragma once
// The office suite as the table files and the certificate use it: documents opened in an
// office process, read and written through a few operations, saved in a chosen format. The
// callers see only these interfaces; a backend (LibreOffice through UNO) reaches a real
// office and implements them, and tests put recording fakes in its place.
//
// Every operation returns a refusal with the office's own reason when it fails; a call on a
// document never throws.

#include "core/Refusal.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace office {

// A cell of the active sheet: column 0 is "A", rows count from 1 as the sheet shows them.
struct CellAddress {
    int column = 0;
    int row = 1;

    std::string Name() const; // "B9"
    bool operator==(const CellAddress&) const = default;
};

// A formula cell whose result is an error ("#DIV/0!"): neither a number nor empty.
struct CellError {
    std::string text; // as the sheet shows it
    bool operator==(const CellError&) const = default;
};

// A cell's value as the office holds it: empty, a number, a text, or an error.
using CellValue = std::variant<std::monostate, double, std::string, CellError>;
using CellRows = std::vector<std::vector<CellValue>>;

enum class SpreadsheetFormat {
    Excel97,      // "Excel 97-2003" (.xls), whatever the file's extension
    Excel2007,    // Office Open XML (.xlsx)
    OpenDocument, // .ods
};

// The format a file name's extension stands for, as written in small letters (".xls",
// ".xlsx", ".ods"); nothing for any other name.
std::optional<SpreadsheetFormat> SpreadsheetFormatOfName(const std::filesystem::path& file);

enum class DocumentFormat {
    Word97,   // "Word 97-2003" (.doc)
    Word2007, // Office Open XML (.docx)
    Pdf,
};

// The format a file name's extension stands for (".doc", ".docx", ".pdf" in small letters);
// nothing for any other name.
std::optional<DocumentFormat> DocumentFormatOfName(const std::filesystem::path& file);

// A table of texts for a text document: a heading row that is repeated at the top of every
// page the table runs onto, then the rows, all with the same number of cells.
struct TextTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};

// How a file is opened: for reading only (the office then needs nothing beside the file, so a
// file in a folder the user may not write opens too), or to be written back.
enum class OpenMode { ReadOnly, ReadWrite };

// One spreadsheet document open in the office, worked on through one sheet: the active
// sheet at opening, another after UseSheet. The document is closed when the object goes,
// unless Close or Release came first.
class Workbook {
public:
    virtual ~Workbook() = default;

    // The names of the document's sheets in their order.
    virtual Result<std::vector<std::string>> SheetNames() = 0;
    // The sheet the other operations work on from now on (index from 0 in SheetNames order).
    virtual Result<> UseSheet(int index) = 0;
    // The name of the sheet the operations work on (at opening: the active sheet).
    virtual Result<std::string> SheetName() = 0;
    // The values of `rowCount` rows of `columnCount` cells from `first` down and right.
    virtual Result<CellRows> Values(CellAddress first, int rowCount, int columnCount) = 0;
    // Numbers into the block whose top-left cell is `first`, one inner vector per row.
    virtual Result<> SetNumbers(CellAddress first,
                                const std::vector<std::vector<double>>& rows) = 0;
    virtual Result<> SetNumber(CellAddress cell, double value) = 0;
    // The cell holds `text` as a text (a leading "=" is no formula).
    virtual Result<> SetText(CellAddress cell, const std::string& text) = 0;
    // The cell becomes the selected cell of the sheet.
    virtual Result<> Select(CellAddress cell) = 0;
    // The document's window is shown to the user, who takes the document over from here.
    virtual Result<> Show() = 0;
    // Writes the document under `file` in `format` by the rules of every whole-file save (a
    // link written through; a target that is not a regular file or may not be written
    // refused). The document stays open; its own file (if any) stays what Save writes to.
    virtual Result<> SaveAs(const std::filesystem::path& file, SpreadsheetFormat format) = 0;
    // Writes the document back to the file it was opened from, in that file's format;
    // refused for a document opened ReadOnly.
    virtual Result<> Save() = 0;
    virtual Result<> Close() = 0;
    // Leaves the document open in the office (shown to the user) when the object goes.
    virtual void Release() = 0;
};

// One text document open in the office, filled at the bookmarks its template holds. A
// missing bookmark is refused with its name. The document is closed when the object goes,
// unless Close came first.
class TextDocument {
public:
    virtual ~TextDocument() = default;

    // Whether the document has the bookmark.
    virtual Result<bool> HasBookmark(const std::string& bookmark) = 0;
    // `text` goes in after whatever the bookmark holds.
    virtual Result<> InsertAtBookmark(const std::string& bookmark, const std::string& text) = 0;
    // The table goes in at the bookmark in one piece, every cell centred.
    virtual Result<> InsertTableAtBookmark(const std::string& bookmark, const TextTable& table) = 0;
    // The number of pages as the office lays the document out now.
    virtual Result<int> PageCount() = 0;
    // A page break at the bookmark: what follows it starts a new page.
    virtual Result<> InsertPageBreakAtBookmark(const std::string& bookmark) = 0;
    // Writes the document under `file` in `format` by the rules of every whole-file save; a
    // file of that name stays whole until the new one is complete.
    virtual Result<> SaveAs(const std::filesystem::path& file, DocumentFormat format) = 0;
    virtual Result<> Close() = 0;
};

class Office {
public:
    virtual ~Office() = default;

    // Opens a spreadsheet file, for reading only unless `mode` says it is to be written back.
    virtual Result<std::unique_ptr<Workbook>> OpenWorkbook(const std::filesystem::path& file,
                                                           OpenMode mode = OpenMode::ReadOnly) = 0;
    // A new untitled workbook made from a template; the template file is never written.
    virtual Result<std::unique_ptr<Workbook>>
    NewWorkbookFromTemplate(const std::filesystem::path& templateFile) = 0;
    // A new untitled text document made from a template; the template file is never written.
    virtual Result<std::unique_ptr<TextDocument>>
    NewDocumentFromTemplate(const std::filesystem::path& templateFile) = 0;
    // Opens a saved document in a window of the office for the user, who takes it over.
    virtual Result<> ShowFile(const std::filesystem::path& file) = 0;
    // Whether a document can be shown to the user (false where the office runs without a
    // display).
    virtual bool CanShowDocuments() const = 0;
};

} // namespace office
