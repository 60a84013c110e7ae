// The view commands of the main window: the graph of the table and the printed report.

#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/MessageService.h"
#include "app/RsQt.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPrinter.h"
#include "reports/graph_form.h"
#include "ui_main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>

void TMainForm::ShowGraphExecute() {
    if (busy_)
        return;
    // The graph plots the rows. A read from a gauge that got no answer leaves none while the
    // numbers of the table before it stay, and an empty curve would keep the axes of that one.
    if (!table_.IsPresent() || table_.RowCount() == 0) {
        env_.messages->Warning(this, RsQ(rs::Id::CreateTableFirst));
        return;
    }
    GraphForm_->FillSeries(table_);
    GraphForm_->move(geometry().center() - GraphForm_->rect().center());
    GraphForm_->exec();
}

void TMainForm::PrintExecute() {
    if (busy_)
        return;
    if (table_.RowCount() == 0) {
        env_.messages->Warning(this, RsQ(rs::Id::CreateTableFirst));
        return;
    }
    const auto details = env_.dialogs->AskReportDetails(this);
    if (!details)
        return;
    ReportInputs inputs;
    inputs.details = *details;
    inputs.tank.typeName = ui_->TypeCombo->currentText().toStdString();
    inputs.tank.heightText = ui_->DimEdit1->text().toStdString();
    inputs.tank.shellText = ui_->DimEdit2->text().toStdString();
    inputs.tank.bottomLength = ui_->DimEdit3->text().toStdString();
    inputs.tank.volumeText = ui_->DimEdit5->text().toStdString();
    const int index = ui_->TypeCombo->currentIndex();
    if (index >= 0 && index < static_cast<int>(tankTypes_.size())) {
        inputs.tank.shapeText = tankTypes_[static_cast<std::size_t>(index)].shapeText;
        inputs.tank.bottomText = tankTypes_[static_cast<std::size_t>(index)].bottomText;
    }
    inputs.table = &table_;
    inputs.decimalSeparator = env_.decimalSeparator.toLatin1();

    QPrinter printer(QPrinter::HighResolution);
    if (!env_.dialogs->ChoosePrinter(this, printer))
        return;
    setCursor(Qt::WaitCursor);
    std::optional<std::string> failure;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing to a file: the old file stays unless the new one is complete.
        if (const auto printed =
                PrintReportToPdf(inputs, printer.outputFileName(), {}, printer.pageLayout());
            !printed)
            failure = printed.error().message;
    } else if (!PrintReport(inputs, printer) || printer.printerState() == QPrinter::Error) {
        failure = rs::Text(rs::Id::PrintFailed);
    }
    unsetCursor();
    if (failure)
        env_.messages->Error(this, QString::fromStdString(*failure));
}
