/*
 * Reaches a LibreOffice process over a named pipe and drives it through UNO to open, read, fill,
 * store and show documents. ReachOffice prepares the UNO runtime of this process, tries the pipe
 * and, if nothing listens, starts the office and keeps trying until a deadline. The desktop it
 * obtains goes into a UnoOffice, which loads files and wraps a spreadsheet as a UnoWorkbook
 * holding references to the remote document and its current sheet. Cell calls act on that current
 * sheet, so UseSheet has to come before work meant for another one. Failures travel back as Result
 * values.
 */
#include "platform/office/uno/LibreOffice.h"

#include "platform/office/uno/OfficeTrouble.h"
#include "platform/office/uno/UnoCalls.h"
#include "platform/office/uno/UnoTextDocument.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace office::uno {
namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

OUString FilterName(SpreadsheetFormat format) {
    switch (format) {
    case SpreadsheetFormat::Excel97:
        return "MS Excel 97";
    case SpreadsheetFormat::Excel2007:
        return "Calc MS Excel 2007 XML";
    case SpreadsheetFormat::OpenDocument:
        return "calc8";
    }
    // The switch has no default label, so a value outside the enumerators, which a cast can
    // produce, ends up here and is stored as Excel 97.
    return "MS Excel 97";
}

// The UNO runtime of this process, bootstrapped once from the office's own bootstrap file
// and kept for the life of the process (the bridges hold on to it).
Result<Reference<css::uno::XComponentContext>>
LocalContext(const std::filesystem::path& programDir) {
    static std::mutex mutex;
    // The context is held through a pointer that is never deleted, so no destructor runs on it at
    // process exit, when threads of the bridge may still be using it.
    static Reference<css::uno::XComponentContext>* context = nullptr;
    // The lock covers both the test and the creation, so two threads arriving together cannot both
    // bootstrap. The pointer is assigned after the bootstrap has succeeded: if that throws, it
    // stays null and the next call tries again. Once it is set, programDir no longer matters.
    const std::scoped_lock lock(mutex);
    if (context)
        return *context;
    // The bridge writes to the office's pipe from its own threads, also while a connection
    // that is no longer used is being taken down; a write to a pipe the office has already
    // closed must fail with an error the bridge handles, not end this process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string bootstrap = (programDir / "fundamentalrc").string();
    // The runtime finds its services and types through this variable (a value set by the
    // user is kept).
    ::setenv("URE_BOOTSTRAP", ("vnd.sun.star.pathname:" + bootstrap).c_str(), 0);
    return Guarded([&] {
        context = new Reference<css::uno::XComponentContext>(
            cppu::defaultBootstrap_InitialComponentContext());
        return *context;
    });
}

// Why the office gave no document: most often another office holds the file (its lock file
// lies beside it, also one left behind by an office that ended abnormally).
std::string NotOpenedReason(const std::filesystem::path& file) {
    // For report.ods the name looked for is .~lock.report.ods# in the same folder. The exists
    // overload with an error code does not throw, so a folder that cannot be examined leads to the
    // plain message at the end.
    const auto lock = file.parent_path() / (".~lock." + file.filename().string() + "#");
    std::error_code error;
    if (std::filesystem::exists(lock, error))
        return "the office could not open " + file.string() +
               ": it is locked by another office (lock file " + lock.string() + ")";
    return "the office could not open " + file.string();
}

// One spreadsheet document in the office and the sheet that cell calls act on. Destroying the
// object closes the document, unless its window was already visible at construction or Release was
// called first. Rows in a CellAddress count from 1 and columns from 0, while UNO counts both from
// 0, so the methods subtract 1 from the row alone: row 5, column 2 becomes position (2, 4).
class UnoWorkbook final : public Workbook {
public:
    // Visibility is sampled here, before Show can change it, so a workbook that was loaded hidden
    // and later shown through this object is still closed by Close.
    UnoWorkbook(Reference<css::lang::XComponent> document,
                Reference<css::sheet::XSpreadsheet> sheet, std::filesystem::path file,
                OpenMode mode)
        : document_(std::move(document)), sheet_(std::move(sheet)), file_(std::move(file)),
          mode_(mode), openBefore_(WindowVisible()) {}
    ~UnoWorkbook() override { (void)Close(); }

    // The names come in the order of the sheet index, so the position of a name in the result is
    // the index UseSheet takes.
    Result<std::vector<std::string>> SheetNames() override {
        return Guarded([&] {
            const Reference<css::container::XIndexAccess> sheets = Sheets();
            std::vector<std::string> names;
            for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
                const Reference<css::container::XNamed> sheet(sheets->getByIndex(i),
                                                              UNO_QUERY_THROW);
                names.push_back(ToUtf8(sheet->getName()));
            }
            return names;
        });
    }

    Result<> UseSheet(int index) override {
        // The lambda returns a Result of its own, so there are two layers: the outer one fails
        // when a UNO call throws, the inner one carries the refusal. The return at the end folds
        // them into one. In both failures sheet_ keeps the sheet it had.
        auto used = Guarded([&]() -> Result<> {
            const Reference<css::container::XIndexAccess> sheets = Sheets();
            // The index counts from 0 but the message counts from 1 as a user would: index 3 in a
            // workbook of three sheets is refused as "no sheet 4".
            if (index < 0 || index >= sheets->getCount())
                return Refuse("the workbook has no sheet " + std::to_string(index + 1));
            sheet_.set(sheets->getByIndex(index), UNO_QUERY_THROW);
            return {};
        });
        return used ? *used : std::unexpected(used.error());
    }

    Result<std::string> SheetName() override {
        return Guarded([&] {
            const Reference<css::container::XNamed> sheet(sheet_, UNO_QUERY_THROW);
            return ToUtf8(sheet->getName());
        });
    }

    // The grid is made at its full size first, then filled in two passes: the values of the whole
    // block, then the error cells on top. The caller therefore gets rowCount rows of columnCount
    // cells even where the sheet supplies fewer.
    Result<CellRows> Values(CellAddress first, int rowCount, int columnCount) override {
        return Guarded([&] {
            CellRows rows(static_cast<std::size_t>(std::max(rowCount, 0)),
                          std::vector<CellValue>(static_cast<std::size_t>(columnCount)));
            // Rows past the sheet's end are empty: a workbook format may hold fewer rows
            // than asked for.
            const int available = std::min(rowCount, SheetRowCount() - (first.row - 1));
            // With first.row 65530, rowCount 10 and a sheet of 65536 rows, available is 65536 -
            // 65529 = 7: seven rows are read and the last three stay as they were made. A start
            // past the end gives zero or less and must return here, because the range below would
            // end before it begins.
            if (available <= 0 || columnCount <= 0)
                return rows;
            const Reference<css::sheet::XCellRangeData> range(
                sheet_->getCellRangeByPosition(first.column, first.row - 1,
                                               first.column + columnCount - 1,
                                               first.row - 1 + available - 1),
                UNO_QUERY_THROW);
            // The block is fetched in one call because each UNO call crosses to the office
            // process; asking cell by cell would cost a round trip for each.
            const Sequence<Sequence<Any>> data = range->getDataArray();
            for (sal_Int32 r = 0; r < data.getLength(); ++r) {
                for (sal_Int32 c = 0; c < data[r].getLength(); ++c)
                    rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                        ToCellValue(data[r][c]);
            }
            // The data array gives an error cell as empty: the query finds them.
            const Reference<css::sheet::XCellRangesQuery> query(range, UNO_QUERY_THROW);
            const Reference<css::sheet::XSheetCellRanges> errors =
                query->queryFormulaCells(css::sheet::FormulaResult::ERROR);
            const Sequence<css::table::CellRangeAddress> blocks =
                errors.is() ? errors->getRangeAddresses()
                            : Sequence<css::table::CellRangeAddress>();
            // The blocks carry positions on the sheet, not within the range that was read, with
            // both ends included. They are turned back into grid indexes by subtracting the start:
            // with first.row 5, an error in sheet row index 6 belongs to grid row 6 - 4 = 2.
            for (const css::table::CellRangeAddress& block : blocks) {
                for (sal_Int32 r = block.StartRow; r <= block.EndRow; ++r) {
                    for (sal_Int32 c = block.StartColumn; c <= block.EndColumn; ++c) {
                        // The text interface gives the cell as it is displayed, such as #DIV/0!,
                        // and that text is what the CellError keeps.
                        const Reference<css::text::XText> shown(sheet_->getCellByPosition(c, r),
                                                                UNO_QUERY_THROW);
                        rows[static_cast<std::size_t>(r - (first.row - 1))]
                            [static_cast<std::size_t>(c - first.column)] =
                                CellError{ToUtf8(shown->getString())};
                    }
                }
            }
            return rows;
        });
    }

    // Writes the block in one call. The width is taken from the first row, and every row must have
    // that same width: the cells are filled through a raw pointer into a sequence of that length.
    // No rows at all is a success that touches nothing.
    Result<> SetNumbers(CellAddress first, const std::vector<std::vector<double>>& rows) override {
        if (rows.empty())
            return {};
        return Guarded([&] {
            const auto columns = static_cast<sal_Int32>(rows.front().size());
            Sequence<Sequence<Any>> data(static_cast<sal_Int32>(rows.size()));
            auto* out = data.getArray();
            for (const auto& row : rows) {
                Sequence<Any> cells(columns);
                auto* cell = cells.getArray();
                for (double value : row)
                    *cell++ <<= value;
                *out++ = cells;
            }
            // setDataArray demands a range of exactly the size of the data, so both ends are
            // derived from it: 3 rows of 2 numbers at row 5, column 1 cover columns 1 to 2 and row
            // indexes 4 to 6.
            const Reference<css::sheet::XCellRangeData> range(
                sheet_->getCellRangeByPosition(
                    first.column, first.row - 1, first.column + columns - 1,
                    first.row - 1 + static_cast<sal_Int32>(rows.size()) - 1),
                UNO_QUERY_THROW);
            range->setDataArray(data);
        });
    }

    Result<> SetNumber(CellAddress cell, double value) override {
        return Guarded(
            [&] { sheet_->getCellByPosition(cell.column, cell.row - 1)->setValue(value); });
    }

    // The string goes in through the text interface, which stores it as text: "12" does not become
    // a number and "=A1" does not become a formula.
    Result<> SetText(CellAddress cell, const std::string& text) override {
        return Guarded([&] {
            const Reference<css::text::XText> content(
                sheet_->getCellByPosition(cell.column, cell.row - 1), UNO_QUERY_THROW);
            content->setString(FromUtf8(text));
        });
    }

    Result<> Select(CellAddress cell) override {
        return Guarded([&] {
            const Reference<css::view::XSelectionSupplier> selection(Controller(), UNO_QUERY_THROW);
            selection->select(Any(sheet_->getCellByPosition(cell.column, cell.row - 1)));
        });
    }

    Result<> Show() override {
        return Guarded([&] {
            const Reference<css::awt::XWindow> window =
                Controller()->getFrame()->getContainerWindow();
            window->setVisible(true);
            // Bringing the window to the front is optional: a container window without the top
            // window interface is still made visible, and the call succeeds.
            if (const Reference<css::awt::XTopWindow> top(window, UNO_QUERY); top.is())
                top->toFront();
        });
    }

    Result<> SaveAs(const std::filesystem::path& file, SpreadsheetFormat format) override {
        return StoreReplacing(document_, file, FilterName(format));
    }

    // Written the way SaveAs writes (the whole-file rules, nothing left beside the file), with
    // the filter the file was loaded with.
    Result<> Save() override {
        if (mode_ == OpenMode::ReadOnly)
            return Refuse(rs::Id::WorkbookOpenedReadOnly);
        // The office lists the arguments the document was loaded with, among them the filter it
        // settled on. Load passes no filter itself, so this is where the name of the detected
        // format comes from.
        auto filter = Guarded([&] {
            const Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
            OUString name;
            for (const css::beans::PropertyValue& argument : model->getArgs()) {
                if (argument.Name == "FilterName")
                    argument.Value >>= name;
            }
            return name;
        });
        if (!filter)
            return std::unexpected(filter.error());
        // Without a filter name the format would have to be guessed, and a wrong guess would
        // replace the file with one in another format, so the save is refused.
        if (filter->isEmpty())
            return Refuse("the office does not say the format of " + file_.string());
        return StoreReplacing(document_, file_, *filter);
    }

    // A document the user already had open in the office (a workbook left open after a
    // failed load, perhaps with corrections not yet saved) stays open: it is the user's.
    Result<> Close() override {
        // A null document means Close or Release has already run, which makes a second Close,
        // including the one from the destructor, a harmless success.
        if (!document_.is())
            return {};
        if (openBefore_) {
            Release();
            return {};
        }
        auto closed = Guarded([&] {
            // Passing true hands ownership to whoever objects to the closing, so that party has to
            // close the document later. Plain dispose is the fallback for a component that cannot
            // be closed this way.
            if (const Reference<css::util::XCloseable> closeable(document_, UNO_QUERY);
                closeable.is())
                closeable->close(true);
            else
                document_->dispose();
        });
        // The references are dropped even when closing failed. The error is still returned, but
        // the destructor will not try a second time.
        Release();
        return closed;
    }

    // Lets go of the document without closing it, so it stays open in the office. The later Close
    // from the destructor then finds nothing to do.
    void Release() override {
        sheet_.clear();
        document_.clear();
    }

private:
    Reference<css::container::XIndexAccess> Sheets() const {
        const Reference<css::sheet::XSpreadsheetDocument> spreadsheet(document_, UNO_QUERY_THROW);
        return {spreadsheet->getSheets(), UNO_QUERY_THROW};
    }

    Reference<css::frame::XController> Controller() const {
        const Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
        return model->getCurrentController();
    }

    // Documents are loaded hidden: a visible one was open in the office before.
    bool WindowVisible() const {
        // This runs inside the constructor, so a UNO exception is caught here instead of escaping
        // from it. A window that cannot be asked counts as not visible, and Close will then close
        // the document.
        try {
            const Reference<css::awt::XWindow2> window(
                Controller()->getFrame()->getContainerWindow(), UNO_QUERY);
            return window.is() && window->isVisible();
        } catch (const css::uno::Exception&) {
            return false;
        }
    }

    int SheetRowCount() const {
        const Reference<css::table::XColumnRowRange> columnsRows(sheet_, UNO_QUERY_THROW);
        return columnsRows->getRows()->getCount();
    }

    // The number is tried first. Text does not convert to a number here, so a cell holding the
    // text "12" stays text, and an empty string counts as an empty cell.
    static CellValue ToCellValue(const Any& value) {
        if (double number = 0; value >>= number)
            return number;
        if (OUString text; (value >>= text) && !text.isEmpty())
            return ToUtf8(text);
        return std::monostate{};
    }

    // This member must stay declared before openBefore_: members are initialised in declaration
    // order, and the value of openBefore_ comes from WindowVisible, which reads document_.
    Reference<css::lang::XComponent> document_;
    Reference<css::sheet::XSpreadsheet> sheet_;
    std::filesystem::path file_;
    OpenMode mode_;
    bool openBefore_;
};

// Holds the desktop of the reached office and loads documents through it. Destroying the object
// does not end the office; that takes a call to Quit. Whether documents can be shown is taken from
// the setup, not asked of the office.
class UnoOffice final : public LibreOffice {
public:
    UnoOffice(Reference<css::frame::XDesktop2> desktop, bool headless, bool startedHere)
        : desktop_(std::move(desktop)), headless_(headless), startedHere_(startedHere) {}

    Result<std::unique_ptr<Workbook>> OpenWorkbook(const std::filesystem::path& file,
                                                   OpenMode mode = OpenMode::ReadOnly) override {
        return LoadWorkbook(file, {.readOnly = mode == OpenMode::ReadOnly}, mode);
    }

    Result<std::unique_ptr<Workbook>>
    NewWorkbookFromTemplate(const std::filesystem::path& templateFile) override {
        // An untitled document: it has no file to write back to.
        return LoadWorkbook(templateFile, {.asTemplate = true}, OpenMode::ReadWrite);
    }

    Result<std::unique_ptr<TextDocument>>
    NewDocumentFromTemplate(const std::filesystem::path& templateFile) override {
        auto loaded = Load(templateFile, {.hidden = true, .asTemplate = true});
        if (!loaded)
            return std::unexpected(loaded.error());
        auto document = MakeTextDocument(*loaded);
        // The loaded document would otherwise remain in the office, hidden and with nobody holding
        // it, so it is closed before the refusal.
        if (!document) {
            CloseQuietly(*loaded);
            return Refuse(templateFile.string() + " is not a text document");
        }
        return document;
    }

    // The document is loaded visible and no handle is returned, so it stays open in the office
    // after this call.
    Result<> ShowFile(const std::filesystem::path& file) override {
        if (headless_)
            return Refuse("the office runs without a display");
        auto loaded = Load(file, {.hidden = false, .asTemplate = false});
        if (!loaded)
            return std::unexpected(loaded.error());
        return Guarded([&] {
            const Reference<css::frame::XModel> model(*loaded, UNO_QUERY_THROW);
            const Reference<css::awt::XWindow> window =
                model->getCurrentController()->getFrame()->getContainerWindow();
            if (const Reference<css::awt::XTopWindow> top(window, UNO_QUERY); top.is())
                top->toFront();
        });
    }

    bool CanShowDocuments() const override { return !headless_; }
    bool StartedHere() const override { return startedHere_; }

    bool HoldsDocuments() override {
        auto any = Guarded([&] {
            return desktop_->getComponents()->createEnumeration()->hasMoreElements() == sal_True;
        });
        // An office that does not answer the question is treated as holding documents: it
        // is not ended on a guess.
        return !any || *any;
    }

    Result<> Quit() override {
        return Guarded([&] { desktop_->terminate(); });
    }

private:
    // Callers name the fields they change and the rest keep these defaults, so a document is
    // loaded hidden unless the caller says otherwise.
    struct Loading {
        bool hidden = true;
        bool asTemplate = false;
        bool readOnly = false; // no lock file beside it: a closed folder is no obstacle
    };

    // Any document the office can open. Macros never run, links are never updated.
    Result<Reference<css::lang::XComponent>> Load(const std::filesystem::path& file,
                                                  Loading loading) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            return Refuse("no such file: " + file.string());
        const auto url = FileUrl(std::filesystem::absolute(file).string());
        if (!url)
            return Refuse("not a valid file name: " + file.string());
        const Sequence<css::beans::PropertyValue> arguments = Properties({
            Property("Hidden", Any(loading.hidden)),
            Property("AsTemplate", Any(loading.asTemplate)),
            Property("ReadOnly", Any(loading.readOnly)),
            Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
            Property("UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE)),
        });
        // As in UseSheet the result has two layers. An exception from the office is returned by
        // the check below; the final return hands on the inner result, which is either the
        // document or the refusal.
        auto loaded = Guarded([&]() -> Result<Reference<css::lang::XComponent>> {
            const Reference<css::lang::XComponent> document =
                desktop_->loadComponentFromURL(*url, "_blank", 0, arguments);
            // The office can report a failed load by returning no document instead of throwing, so
            // the null case needs a message of its own.
            if (!document.is())
                return Refuse(NotOpenedReason(file));
            return document;
        });
        if (!loaded)
            return std::unexpected(loaded.error());
        return *loaded;
    }

    Result<std::unique_ptr<Workbook>> LoadWorkbook(const std::filesystem::path& file,
                                                   Loading loading, OpenMode mode) {
        auto loaded = Load(file, loading);
        if (!loaded)
            return std::unexpected(loaded.error());
        const Reference<css::lang::XComponent>& document = *loaded;
        // This query yields null instead of throwing, which is how a text document or other file
        // is told apart from a spreadsheet. Both failure paths below close the document, as no
        // UnoWorkbook exists yet to do it.
        const Reference<css::sheet::XSpreadsheetDocument> spreadsheet(document, UNO_QUERY);
        if (!spreadsheet.is()) {
            CloseQuietly(document);
            return Refuse(file.string() + " is not a spreadsheet");
        }
        auto sheet = Guarded([&] { return ActiveSheet(document, spreadsheet); });
        if (!sheet) {
            CloseQuietly(document);
            return std::unexpected(sheet.error());
        }
        return std::make_unique<UnoWorkbook>(document, *sheet, file, mode);
    }

    static Reference<css::sheet::XSpreadsheet>
    ActiveSheet(const Reference<css::lang::XComponent>& document,
                const Reference<css::sheet::XSpreadsheetDocument>& spreadsheet) {
        const Reference<css::frame::XModel> model(document, UNO_QUERY_THROW);
        // The sheet on display is preferred, so work begins where the workbook was last left. When
        // the controller is missing or is no spreadsheet view, the first sheet is taken.
        if (const Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(),
                                                               UNO_QUERY);
            view.is())
            return view->getActiveSheet();
        const Reference<css::container::XIndexAccess> sheets(spreadsheet->getSheets(),
                                                             UNO_QUERY_THROW);
        return Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(0), UNO_QUERY_THROW);
    }

    Reference<css::frame::XDesktop2> desktop_;
    bool headless_;
    bool startedHere_;
};

// One attempt to reach an office on the pipe: nothing when none listens there.
Result<std::optional<Reference<css::frame::XDesktop2>>>
Attach(const Reference<css::uno::XComponentContext>& local, const std::string& pipeName) {
    // There are three outcomes: a desktop, an empty optional when nothing listens on the pipe, and
    // an error for other UNO failures. ReachOffice starts an office or keeps polling on the empty
    // one and gives up on the error.
    try {
        const Reference<css::bridge::XUnoUrlResolver> resolver =
            css::bridge::UnoUrlResolver::create(local);
        const Reference<css::uno::XComponentContext> remote(
            resolver->resolve(
                FromUtf8("uno:pipe,name=" + pipeName + ";urp;StarOffice.ComponentContext")),
            UNO_QUERY_THROW);
        return css::frame::Desktop::create(remote);
    } catch (const css::connection::NoConnectException&) {
        // This handler has to come before the general one, which would also catch this exception
        // and turn an office that is merely not up yet into a failure.
        return std::nullopt;
    } catch (const css::uno::Exception&) {
        return Refuse(CaughtReason());
    }
}

bool ProcessAlive(qint64 pid) {
    // Signal 0 delivers nothing and just checks that the process exists. EPERM also means it
    // exists, but belongs to someone this program may not signal.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Ends an office this program started that never answered, so that it does not stay behind
// holding the profile. The detached start puts the office in a session of its own, so its
// process group (the start script, the splash process and the office itself) is ended
// whole; never this program's own group.
void EndStartedOffice(qint64 pid) {
    const auto process = static_cast<pid_t>(pid);
    const pid_t group = ::getpgid(process);
    if (group <= 0)
        return; // already gone
    // True when the office's group differs from the group of this program. Signals then go to the
    // negative group number, which reaches all its members; otherwise they go to the single
    // process, since the group would include this program.
    const bool ownGroup = group != ::getpgrp();
    const auto waitForEnd = [&] {
        // Waits at most 30 times 100 ms, about 3 seconds, for each signal. It watches the started
        // process alone, not the other members of the group.
        for (int i = 0; i < 30 && ProcessAlive(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    for (const int number : {SIGTERM, SIGKILL}) {
        // The early exit applies to the single process. For a separate group SIGKILL is sent even
        // when the started process is gone, because the start script can end before the office it
        // launched.
        if (!ownGroup && !ProcessAlive(pid))
            return;
        ::kill(ownGroup ? -group : process, number);
        waitForEnd();
    }
}

// Starts the office in the background; it stays when this program ends.
Result<qint64> StartOffice(const OfficeSetup& setup) {
    std::error_code error;
    // An existing folder is no error here. The folder must be there before the office starts,
    // since it is passed as the user installation.
    std::filesystem::create_directories(setup.profileDir, error);
    const auto profileUrl = FileUrl(std::filesystem::absolute(setup.profileDir).string());
    if (error || !profileUrl)
        return Refuse("the office profile folder " + setup.profileDir.string() +
                      " cannot be made: " + error.message());
    // The pipe name and the object name in the accept string must match what Attach resolves, or
    // the started office would never be found.
    QStringList arguments{setup.headless ? "--headless" : "--invisible",
                          "--norestore",
                          "--nologo",
                          "--nodefault",
                          "--nolockcheck",
                          QString::fromStdString("-env:UserInstallation=" + ToUtf8(*profileUrl)),
                          QString::fromStdString("--accept=pipe,name=" + setup.pipeName +
                                                 ";urp;StarOffice.ComponentContext")};
    QProcess process;
    process.setProgram(QString::fromStdString(setup.soffice.string()));
    process.setArguments(arguments);
    // The office outlives this program and must not hold its output open (a caller waiting
    // for the end of that output would wait for the office).
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    // The process id is kept so that ReachOffice can notice an early end and, after the deadline,
    // end the office.
    if (!process.startDetached(&pid))
        return Refuse("the office program " + setup.soffice.string() + " could not be started");
    return pid;
}

} // namespace

Result<std::unique_ptr<LibreOffice>> ReachOffice(const OfficeSetup& setup) {
    // FindOffice has to pass first: the canonical call below takes no error code and would throw
    // for a program that does not exist.
    if (auto found = FindOffice(setup); !found)
        return std::unexpected(found.error());
    // Symbolic links are resolved so that the folder is the one holding the office's own files.
    // The soffice found on the search path is often just a link in a general program folder.
    const auto programDir = std::filesystem::canonical(setup.soffice).parent_path();
    const auto local = LocalContext(programDir);
    if (!local)
        return std::unexpected(local.error());

    auto attached = Attach(*local, setup.pipeName);
    if (!attached)
        return std::unexpected(attached.error());
    if (*attached)
        return std::make_unique<UnoOffice>(**attached, setup.headless, false);

    const auto pid = StartOffice(setup);
    if (!pid)
        return std::unexpected(pid.error());
    using Clock = std::chrono::steady_clock;
    // A steady clock is used so that a change of the system time neither shortens nor prolongs the
    // wait.
    const auto deadline = Clock::now() + setup.startWait;
    // An office already running on this profile takes the request over and the started
    // process ends at once; it gets a short while to start listening.
    std::optional<Clock::time_point> endedAt;
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        attached = Attach(*local, setup.pipeName);
        if (!attached)
            return std::unexpected(attached.error());
        if (*attached)
            return std::make_unique<UnoOffice>(**attached, setup.headless, true);
        // The moment the started process ended is recorded once, so the 5 seconds below run from
        // there and are not restarted on each round. Polling goes on meanwhile, and the overall
        // deadline still applies.
        if (!endedAt && !ProcessAlive(*pid))
            endedAt = Clock::now();
        if (endedAt && Clock::now() - *endedAt > std::chrono::seconds(5))
            return Refuse("the office program " + setup.soffice.string() +
                          " ended without answering");
    }
    // The deadline has passed without an answer, so the started office is ended before the
    // refusal; left running, it would keep the profile in use for the next attempt.
    EndStartedOffice(*pid);
    return Refuse("the office did not answer within " +
                  std::to_string(setup.startWait.count() / 1000) + " s");
}

} // namespace office::uno
