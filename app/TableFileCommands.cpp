// The file commands of the main window: saving the table on show, opening a table file, and
// copying rows of the list view to the clipboard.

#include "app/CalibrationTableModel.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/MessageService.h"
#include "app/OfficeTransfer.h"
#include "app/ProgressForm.h"
#include "app/RsQt.h"
#include "app/TableClipboard.h"
#include "files/WorkbookWriter.h"
#include "ui_main.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>

namespace {

// The progress window as the file readers and writers drive it. Pending paint events run
// between steps, user input waits until the command is done.
class ProgressWindow final : public FileProgress {
public:
    explicit ProgressWindow(TProgressForm& form) : form_(form) {}
    ~ProgressWindow() override { form_.hide(); }

    void Show(const std::string& caption, int maximum) override {
        form_.Begin(QString::fromStdString(caption), 0, maximum);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void SetPosition(int position) override {
        form_.progressBar()->setValue(position);
        if (++calls_ % 256 == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Hide() override { form_.hide(); }

private:
    TProgressForm& form_;
    int calls_ = 0;
};

std::filesystem::path PathOf(const QString& file) {
    return file.toStdString();
}

// The open dialog's filters: 1 all known types (the name decides), 2 text files, then
// workbooks (.xls, .xlsx, .ods), which need the office.
bool IsWorkbookChoice(const Dialogs::FileChoice& choice) {
    if (choice.filterIndex == 1) {
        // As written, in small letters: "T.XLS" is read as a text file.
        return office::SpreadsheetFormatOfName(PathOf(choice.path)).has_value();
    }
    return choice.filterIndex >= 3 && choice.filterIndex <= 5;
}

} // namespace

void TMainForm::FileSaveExecute() {
    if (busy_)
        return;
    if (app_->table().RowCount() == 0) {
        env_.messages->Warning(this, RsQ(rs::Id::CreateTableFirst));
        return;
    }
    const bool office = app_->officeFound();
    const auto choice = env_.dialogs->SaveFile(
        this, RsQ(rs::Id::SaveTableCaption), QString::fromStdString(app_->tableDir()),
        RsQ(office ? rs::Id::OfficeSaveFilter : rs::Id::SaveFilter), "txt");
    if (!choice)
        return;
    const std::filesystem::path file = PathOf(choice->path);
    app_->RememberFolderOf(file);
    // The extension typed decides the format, as on the command line; the dialog adds the
    // chosen filter's extension to a name typed without one.
    Result<> saved;
    if (const auto format = office::SpreadsheetFormatOfName(file)) {
        CrossThreadProgress progress(*ProgressForm_);
        saved = RunOfficeTransfer(
            [&] { return app_->SaveWorkbook(file, *format, Fields(), progress); });
    } else {
        ProgressWindow progress(*ProgressForm_);
        saved = app_->SaveTextTable(file, Fields(), progress);
    }
    if (closeWhenIdle_)
        close();
    else if (!saved)
        ShowRefusal(saved.error());
    else
        Confirm(rs::Id::StatusSaved, file);
}

void TMainForm::FileOpenExecute() {
    if (busy_)
        return;
    const auto choice = env_.dialogs->OpenFile(
        this, RsQ(rs::Id::OpenTableCaption), QString::fromStdString(app_->tableDir()),
        QString::fromStdString(app_->lastOpenName()),
        RsQ(app_->officeFound() ? rs::Id::OfficeOpenFilter : rs::Id::OpenFilter));
    if (!choice)
        return;
    app_->RememberOpenedName(QFileInfo(choice->path).fileName().toStdString());
    const auto step = env_.dialogs->AskStep(this);
    if (!step)
        return;
    const auto fileUnits = env_.dialogs->AskFileUnits(this);
    if (!fileUnits)
        return;

    setEnabled(false);
    ui_->Table->setCursor(Qt::WaitCursor);
    // Whatever ends the load, an error included, the window takes input again.
    const auto enableAgain = qScopeGuard([this] {
        ui_->Table->unsetCursor();
        setEnabled(true);
    });
    app_->RememberFolderOf(PathOf(choice->path));

    if (IsWorkbookChoice(*choice))
        OpenWorkbook(PathOf(choice->path), *step, *fileUnits);
    else if (choice->filterIndex == 1 || choice->filterIndex == 2)
        OpenTextFile(PathOf(choice->path), *step, *fileUnits);
}

void TMainForm::OpenTextFile(const std::filesystem::path& file, int step,
                             const units::TableUnits& fileUnits) {
    Application::TextTableOpening opening;
    {
        ProgressWindow progress(*ProgressForm_);
        opening = app_->OpenTextTable(file, step, progress, fileUnits);
    }
    TakeOpenedTable(opening.load.outcome, std::move(opening.table), opening.load.header, step,
                    file);
}

void TMainForm::OpenWorkbook(const std::filesystem::path& file, int step,
                             const units::TableUnits& fileUnits) {
    Application::WorkbookOpening opening;
    WorkbookReading reading{step, {}, /*showFaultyCell=*/true};
    reading.units = fileUnits;
    for (;;) {
        {
            CrossThreadProgress progress(*ProgressForm_);
            opening =
                RunOfficeTransfer([&] { return app_->OpenWorkbook(file, reading, progress); });
        }
        if (closeWhenIdle_) {
            close();
            return;
        }
        // Numbers above the table: the user says whether the table starts at row 9 all the same.
        if (!opening.load.numbersAboveRow || reading.numbersAboveAccepted)
            break;
        const QString question =
            QString::fromStdString(opening.load.outcome.error().message) + "\n\n" +
            RsQ(rs::Id::NumbersAboveTableQuestion, {std::int64_t{kFirstWorkbookPoint.row}});
        if (!env_.messages->Ask(this, RsQ(rs::Id::WarningCaption), question))
            return;
        reading.numbersAboveAccepted = true;
    }
    if (TakeOpenedTable(opening.load.outcome, std::move(opening.table), opening.load.header, step,
                        file) &&
        opening.load.repairNotSaved)
        ShowRefusal(*opening.load.repairNotSaved);
}

bool TMainForm::TakeOpenedTable(const Result<>& outcome, CalibrationTable&& table,
                                const std::optional<TextTableHeader>& header, int step,
                                const std::filesystem::path& file) {
    if (!outcome) {
        ShowRefusal(outcome.error()); // what was on show stays
        return false;
    }
    ShowOpenedTable(std::move(table), header.value_or(TextTableHeader{}), step);
    Confirm(rs::Id::StatusOpened, file);
    return true;
}

void TMainForm::ShowOpenedTable(CalibrationTable&& table, const TextTableHeader& header, int step) {
    EnterLoadedTableMode();
    app_->ShowOpenedTable(std::move(table));
    ui_->DimEdit1->setText(QString::fromStdString(header.heightText));
    ui_->DimEdit5->setText(QString::fromStdString(header.fullVolumeText));
    ui_->DimEdit4->setText(QString::number(step));
    TableRowsChanged();
}

void TMainForm::CopyRowsExecute() {
    QList<int> rows;
    for (const QModelIndex& index : ui_->Table->selectionModel()->selectedRows())
        rows << index.row();
    if (!rows.isEmpty())
        QGuiApplication::clipboard()->setText(RowsAsTabText(*tableModel_, rows));
}
