// The file commands of the main window: saving the table on show and opening a table file.

#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/MessageService.h"
#include "app/ProgressForm.h"
#include "app/RsQt.h"
#include "ui_main.h"

#include <QApplication>
#include <QFileInfo>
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

} // namespace

void TMainForm::FileSaveExecute() {
    if (busy_)
        return;
    if (app_->table().RowCount() == 0) {
        env_.messages->Warning(this, RsQ(rs::Id::CreateTableFirst));
        return;
    }
    const auto choice = env_.dialogs->SaveFile(this, tr("Сохранить таблицу"),
                                               QString::fromStdString(app_->tableDir()),
                                               RsQ(rs::Id::SaveFilter), "txt");
    if (!choice)
        return;
    app_->RememberFolderOf(PathOf(choice->path));
    if (choice->filterIndex != 1)
        return;
    Result<> saved;
    {
        ProgressWindow progress(*ProgressForm_);
        saved = app_->SaveTextTable(PathOf(choice->path), Fields(), progress);
    }
    if (!saved)
        ShowRefusal(saved.error());
}

void TMainForm::FileOpenExecute() {
    if (busy_)
        return;
    const auto choice = env_.dialogs->OpenFile(
        this, tr("Открыть таблицу"), QString::fromStdString(app_->tableDir()),
        QString::fromStdString(app_->lastOpenName()), RsQ(rs::Id::OpenFilter));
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

    const bool workbook =
        choice->filterIndex == 3 || (choice->filterIndex == 1 && choice->path.endsWith(".xls"));
    if (workbook) {
        // Workbooks need the office suite, which this build does not drive yet.
        env_.messages->Error(this, RsQ(rs::Id::ExcelNotAvailable));
    } else if (choice->filterIndex == 1 || choice->filterIndex == 2) {
        TextTableLoad load;
        {
            ProgressWindow progress(*ProgressForm_);
            load = app_->OpenTextTable(PathOf(choice->path), *step, progress);
        }
        if (load.header) {
            ui_->DimEdit1->setText(QString::fromStdString(load.header->heightText));
            ui_->DimEdit5->setText(QString::fromStdString(load.header->fullVolumeText));
            ui_->DimEdit4->setText(QString::number(*step));
        }
        TableRowsChanged();
        if (!load.outcome)
            ShowRefusal(load.outcome.error());
    }
}
