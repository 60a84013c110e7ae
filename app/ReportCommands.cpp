// The view commands of the main window: the graph of the table and the printed report.

#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/MeasureForm.h"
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
    const CalibrationTable& table = app_->table();
    if (!table.IsPresent() || table.RowCount() == 0) {
        env_.messages->Warning(this, RsQ(rs::Id::CreateTableFirst));
        return;
    }
    GraphForm_->FillSeries(table);
    GraphForm_->ShowMeasuredPoints(MeasureForm_->PointsOnTheCurve());
    GraphForm_->move(geometry().center() - GraphForm_->rect().center());
    GraphForm_->exec();
}

void TMainForm::PrintExecute() {
    if (busy_)
        return;
    if (app_->table().RowCount() == 0) {
        env_.messages->Warning(this, RsQ(rs::Id::CreateTableFirst));
        return;
    }
    const auto details = env_.dialogs->AskReportDetails(this);
    if (!details)
        return;
    const ReportInputs inputs = app_->ReportFor(*details, Fields());

    QPrinter printer(QPrinter::HighResolution);
    if (!env_.dialogs->ChoosePrinter(this, printer))
        return;
    setCursor(Qt::WaitCursor);
    Result<> printed;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing to a file: the old file stays unless the new one is complete.
        printed = PrintReportToPdf(inputs, printer.outputFileName(), {}, printer.pageLayout());
    } else if (!PrintReport(inputs, printer) || printer.printerState() == QPrinter::Error) {
        printed = Refuse(rs::Id::PrintFailed);
    }
    unsetCursor();
    if (!printed) {
        ShowRefusal(printed.error());
        return;
    }
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (toFile)
        Confirm(rs::Id::StatusPrintedToFile, printer.outputFileName().toStdString());
    else
        Confirm(rs::Id::StatusPrinted);
    RegistryDesk::Happening happening;
    happening.kind = registry::EventKind::Printed;
    happening.fileName = (toFile ? printer.outputFileName() : printer.printerName()).toStdString();
    RecordInRegistry(happening);
}
