/*
 * Keeps workbooks in memory so that code using the office interface can be tested without an
 * office program. Opening a file copies its sheet from the stored files into a new record at the
 * end of the list of opened books, and the workbook handed out works on that record. Cells written
 * reach the stored files only through Save or SaveAs. The records outlive the workbooks, so a test
 * can look at the calls and flags afterwards.
 */
#include "tests/files/FakeOffice.h"

#include <algorithm>
#include <cctype>

namespace {

// Turns a cell name into the key of the cell map, with columns counted from 0 and rows from 1:
// "B9" gives {1, 9} and "AA10" gives {1 * 26 + 1 - 1, 10} = {26, 10}. The letters must be
// capitals, and std::stoi throws if no number follows them.
std::pair<int, int> Position(const std::string& name) {
    int column = 0;
    std::size_t i = 0;
    for (; i < name.size() && std::isalpha(static_cast<unsigned char>(name[i])); ++i)
        column = column * 26 + (name[i] - 'A' + 1);
    return {column - 1, std::stoi(name.substr(i))};
}

// Holds a reference to the office that opened it, so the office must outlive the workbook.
class FakeWorkbook final : public office::Workbook {
public:
    FakeWorkbook(FakeOffice& owner, std::size_t index) : owner_(owner), index_(index) {}
    // Destroying a workbook closes its book unless Release was called first, which leaves the book
    // open.
    ~FakeWorkbook() override {
        if (!Book().released)
            Book().closed = true;
    }

    Result<std::vector<std::string>> SheetNames() override {
        return std::vector<std::string>{Book().sheet.sheetName};
    }
    Result<> UseSheet(int index) override {
        if (index != 0)
            return Refuse("no sheet " + std::to_string(index));
        return {};
    }
    Result<std::string> SheetName() override { return Book().sheet.sheetName; }
    Result<office::CellRows> Values(office::CellAddress first, int rowCount,
                                    int columnCount) override {
        if (auto failed = Fails("Values"); !failed)
            return std::unexpected(failed.error());
        office::CellRows rows;
        for (int r = 0; r < rowCount; ++r) {
            rows.emplace_back();
            for (int c = 0; c < columnCount; ++c) {
                // A cell that was never set comes back as a default value, so the block has the
                // full size asked for.
                const auto found = Book().sheet.cells.find({first.column + c, first.row + r});
                rows.back().push_back(found == Book().sheet.cells.end() ? office::CellValue()
                                                                        : found->second);
            }
        }
        return rows;
    }
    Result<> SetNumbers(office::CellAddress first,
                        const std::vector<std::vector<double>>& rows) override {
        // The call is recorded before the failure check, so a refused operation still appears in
        // the list but changes no cell.
        Book().calls.push_back("SetNumbers " + first.Name());
        if (auto failed = Fails("SetNumbers"); !failed)
            return failed;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                Book().sheet.cells[{first.column + int(c), first.row + int(r)}] = rows[r][c];
        }
        return {};
    }
    Result<> SetText(office::CellAddress cell, const std::string& text) override {
        Book().calls.push_back("SetText " + cell.Name());
        if (auto failed = Fails("SetText"); !failed)
            return failed;
        Book().sheet.cells[{cell.column, cell.row}] = text;
        return {};
    }
    Result<> SetNumber(office::CellAddress cell, double value) override {
        Book().calls.push_back("SetNumber " + cell.Name());
        if (auto failed = Fails("SetNumber"); !failed)
            return failed;
        Book().sheet.cells[{cell.column, cell.row}] = value;
        return {};
    }
    Result<> Select(office::CellAddress cell) override {
        Book().selected = cell;
        return {};
    }
    Result<> Show() override {
        Book().shown = true;
        return {};
    }
    Result<> SaveAs(const std::filesystem::path& file, office::SpreadsheetFormat format) override {
        Book().calls.push_back("SaveAs " + file.string() + " " +
                               std::to_string(static_cast<int>(format)));
        if (auto failed = Fails("SaveAs"); !failed)
            return failed;
        // The book keeps the file name it was opened from, so a later Save still writes there.
        owner_.files[file.string()] = Book().sheet;
        return {};
    }
    Result<> Save() override {
        Book().calls.push_back("Save");
        // A read-only book refuses before the configured failures are looked at, so its reason is
        // the one reported.
        if (Book().mode == office::OpenMode::ReadOnly)
            return Refuse(rs::Id::WorkbookOpenedReadOnly);
        if (auto failed = Fails("Save"); !failed)
            return failed;
        owner_.files[Book().file] = Book().sheet;
        return {};
    }
    Result<> Close() override {
        Book().closed = true;
        return {};
    }
    void Release() override { Book().released = true; }

private:
    // Looks the record up on each use, because the vector may move its records when another book
    // is opened.
    FakeBook& Book() { return owner_.opened[index_]; }
    // Returns a refusal when the operation is set to fail and success otherwise, so callers test
    // for !failed to leave early.
    Result<> Fails(const std::string& operation) const {
        if (owner_.failing.contains(operation))
            return Refuse("office refused " + operation);
        return {};
    }

    FakeOffice& owner_;
    std::size_t index_;
};

} // namespace

void FakeSheet::Set(const std::string& name, office::CellValue value) {
    cells[Position(name)] = std::move(value);
}

office::CellValue FakeSheet::Get(const std::string& name) const {
    const auto found = cells.find(Position(name));
    return found == cells.end() ? office::CellValue() : found->second;
}

Result<std::unique_ptr<office::Workbook>>
FakeOffice::OpenWorkbook(const std::filesystem::path& file, office::OpenMode mode) {
    if (mode == office::OpenMode::ReadWrite && failing.contains("OpenReadWrite"))
        return Refuse("cannot open " + file.string() + " for writing");
    return Open(file, mode);
}

Result<std::unique_ptr<office::Workbook>>
FakeOffice::NewWorkbookFromTemplate(const std::filesystem::path& templateFile) {
    // Goes straight to Open, so the "OpenReadWrite" failure does not affect templates.
    return Open(templateFile, office::OpenMode::ReadWrite);
}

Result<std::unique_ptr<office::Workbook>> FakeOffice::Open(const std::filesystem::path& file,
                                                           office::OpenMode mode) {
    const auto found = files.find(file.string());
    if (found == files.end())
        return Refuse("cannot open " + file.string());
    opened.push_back(FakeBook{file.string(), found->second, {}, {}, false, false, false, mode});
    return std::make_unique<FakeWorkbook>(*this, opened.size() - 1);
}
