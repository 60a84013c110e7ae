#pragma once
// An office in memory for the workbook reader and writer: workbooks are maps of cells on one
// sheet, and every operation the files make is recorded. A test can make one operation fail,
// or make opening a file for writing fail ("OpenReadWrite").

#include "platform/office/Office.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct FakeSheet {
    std::string sheetName = "Sheet1";
    std::map<std::pair<int, int>, office::CellValue> cells; // (column, row)

    void Set(const std::string& name, office::CellValue value); // "B9"
    office::CellValue Get(const std::string& name) const;
};

struct FakeBook {
    std::string file; // opened from; Save writes the sheet back there
    FakeSheet sheet;
    std::vector<std::string> calls; // "SetNumber C11", "Save", "SaveAs <file> <format>", …
    std::optional<office::CellAddress> selected;
    bool shown = false;
    bool closed = false;
    bool released = false;
    office::OpenMode mode = office::OpenMode::ReadWrite; // a ReadOnly book refuses Save
};

class FakeOffice final : public office::Office {
public:
    // Workbooks by file name; opening a name that is not here fails.
    std::map<std::string, FakeSheet> files;
    std::set<std::string> failing; // operations that fail: "Save", "SaveAs", "SetNumbers", …
    bool canShow = true;
    std::vector<FakeBook> opened; // every workbook opened or made, in order

    Result<std::unique_ptr<office::Workbook>>
    OpenWorkbook(const std::filesystem::path& file,
                 office::OpenMode mode = office::OpenMode::ReadOnly) override;
    Result<std::unique_ptr<office::Workbook>>
    NewWorkbookFromTemplate(const std::filesystem::path& templateFile) override;
    // Text documents are not what the table files use.
    Result<std::unique_ptr<office::TextDocument>>
    NewDocumentFromTemplate(const std::filesystem::path&) override {
        return Refuse("no text documents here");
    }
    Result<> ShowFile(const std::filesystem::path&) override {
        return Refuse("no text documents here");
    }
    bool CanShowDocuments() const override { return canShow; }

private:
    Result<std::unique_ptr<office::Workbook>> Open(const std::filesystem::path& file,
                                                   office::OpenMode mode);
};
