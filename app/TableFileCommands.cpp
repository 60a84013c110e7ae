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

// The save dialog's filters after the text files, with the office: the workbook formats.
constexpr office::SpreadsheetFormat kSaveFormats[] = {office::SpreadsheetFormat::Excel97,
                                                      office::SpreadsheetFormat::Excel2007,
                                                      office::SpreadsheetFormat::OpenDocument};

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
    app_->RememberFolderOf(PathOf(choice->path));
    Result<> saved;
    if (choice->filterIndex == 1) {
        ProgressWindow progress(*ProgressForm_);
        saved = app_->SaveTextTable(PathOf(choice->path), Fields(), progress);
    } else if (office && choice->filterIndex >= 2 && choice->filterIndex <= 4) {
        const auto format = kSaveFormats[choice->filterIndex - 2];
        CrossThreadProgress progress(*ProgressForm_);
        saved = RunOfficeTransfer(
            [&] { return app_->SaveWorkbook(PathOf(choice->path), format, progress); });
    }
    if (closeWhenIdle_)
        close();
    else if (!saved)
        ShowRefusal(saved.error());
    else
        Confirm(rs::Id::StatusSaved, PathOf(choice->path));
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

    setEnabled(false);
    ui_->Table->setCursor(Qt::WaitCursor);
    // Whatever ends the load, an error included, the window takes input again.
    const auto enableAgain = qScopeGuard([this] {
        ui_->Table->unsetCursor();
        setEnabled(true);
    });
    EnterLoadedTableMode();
    app_->BeginOpen(PathOf(choice->path));
    TableRowsChanged();

    if (IsWorkbookChoice(*choice))
        OpenWorkbook(PathOf(choice->path), *step);
    else if (choice->filterIndex == 1 || choice->filterIndex == 2)
        OpenTextFile(PathOf(choice->path), *step);
}

void TMainForm::OpenTextFile(const std::filesystem::path& file, int step) {
    TextTableLoad load;
    {
        ProgressWindow progress(*ProgressForm_);
        load = app_->OpenTextTable(file, step, progress);
    }
    if (load.header)
        ShowLoadedHeader(*load.header, step);
    TableRowsChanged();
    if (!load.outcome)
        ShowRefusal(load.outcome.error());
    else
        Confirm(rs::Id::StatusOpened, file);
}

void TMainForm::OpenWorkbook(const std::filesystem::path& file, int step) {
    WorkbookLoad load;
    {
        CrossThreadProgress progress(*ProgressForm_);
        load = RunOfficeTransfer(
            [&] { return app_->OpenWorkbook(file, step, /*showFaultyCell=*/true, progress); });
    }
    if (load.header)
        ShowLoadedHeader(*load.header, step);
    TableRowsChanged();
    if (closeWhenIdle_) {
        close();
        return;
    }
    if (!load.outcome)
        ShowRefusal(load.outcome.error());
    else
        Confirm(rs::Id::StatusOpened, file);
    if (load.repairNotSaved)
        ShowRefusal(*load.repairNotSaved);
}

void TMainForm::ShowLoadedHeader(const TextTableHeader& header, int step) {
    ui_->DimEdit1->setText(QString::fromStdString(header.heightText));
    ui_->DimEdit5->setText(QString::fromStdString(header.fullVolumeText));
    ui_->DimEdit4->setText(QString::number(step));
}

void TMainForm::CopyRowsExecute() {
    QList<int> rows;
    for (const QModelIndex& index : ui_->Table->selectionModel()->selectedRows())
        rows << index.row();
    if (!rows.isEmpty())
        QGuiApplication::clipboard()->setText(RowsAsTabText(*tableModel_, rows));
}
