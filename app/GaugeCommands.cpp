// The gauge commands of the main window besides the write: reading a table, the access
// levels and the exchange period, and the dialogs and commands behind them.

#include "app/MainForm.h"
#include "app/MainGaugeHost.h"
#include "app/MessageService.h"
#include "app/NumberEntryFilter.h"
#include "app/ProgressForm.h"
#include "app/RsQt.h"
#include "gauge/ui/AccessLevelCommand.h"
#include "gauge/ui/PeriodForm.h"
#include "gauge/ui/ReadForm.h"
#include "gauge/ui/ReadTableCommand.h"
#include "gauge/ui/SensorForm.h"
#include "gauge/ui/WriteTableCommand.h"
#include "ui_main.h"

#include <QLineEdit>

void TMainForm::CreateGaugeCommands(const QStringList& ports) {
    SensorForm_->SetPorts(ports);
    ReadForm_->SetPorts(ports);
    OfferLastGaugeLine();
    // The line chosen in one dialog is offered by both, now and at the next start.
    connect(SensorForm_, &TSensorForm::startRequested, this, [this] {
        const auto line = SensorForm_->ChosenLineTexts();
        RememberGaugeLine(line.port, line.baud, line.stopBits);
    });
    connect(ReadForm_, &TReadForm::startRequested, this, [this] {
        const Settings::GaugeLine& last = app_->settings().lastGaugeLine();
        RememberGaugeLine(ReadForm_->ChosenPortText(), QString::fromStdString(last.baud),
                          QString::fromStdString(last.stopBits));
    });
    const int period = static_cast<int>(app_->settings().exchangePeriodMs());
    writeTable_ =
        new gauge::WriteTableCommand(*SensorForm_, *gaugeHost_, app_->link(), period, this);
    readTable_ = new gauge::ReadTableCommand(*ReadForm_, *gaugeHost_, app_->link(), app_->table(),
                                             period, this);
    accessLevel_ = new gauge::AccessLevelCommand(*SensorForm_, *PwdForm_, *gaugeHost_, app_->link(),
                                                 app_->access(), app_->defaultAccessCode(),
                                                 *writeTable_, this);

    // "Отмена" in the progress window stops whichever exchange runs.
    connect(ProgressForm_, &TProgressForm::cancelRequested, this, [this] {
        writeTable_->Cancel();
        readTable_->Cancel();
    });
    connect(writeTable_, &gauge::WriteTableCommand::runningChanged, this,
            [this](bool running) { SetGaugeActionsEnabled(!running); });
    connect(readTable_, &gauge::ReadTableCommand::runningChanged, this, [this](bool running) {
        // The read fills the table on show: nothing else may change it meanwhile.
        if (running) {
            SetBusy(true);
            SetGaugeActionsEnabled(false);
        } else {
            SetGaugeActionsEnabled(true);
            SetBusy(false);
        }
    });
    connect(readTable_, &gauge::ReadTableCommand::tableBegun, this, [this] {
        EnterLoadedTableMode();
        TableRowsChanged();
    });
    connect(readTable_, &gauge::ReadTableCommand::headerRead, this, &TMainForm::ShowReadHeader);
    connect(readTable_, &gauge::ReadTableCommand::rowsAdded, this, &TMainForm::TableRowsChanged);

    ConnectGaugeRecords();

    // The period takes the keys of the decimal fields; Enter confirms it.
    auto* periodFilter = new NumberEntryFilter(
        env_.decimalSeparator, [this] { PeriodForm_->accept(); }, PeriodForm_);
    periodFilter->Attach(PeriodForm_->PeriodEdit(), NumberEntryFilter::Kind::Decimal);
}

void TMainForm::OfferLastGaugeLine() {
    const Settings::GaugeLine& line = app_->settings().lastGaugeLine();
    const QString port = QString::fromStdString(line.port);
    SensorForm_->ChooseLine(
        {port, QString::fromStdString(line.baud), QString::fromStdString(line.stopBits)});
    ReadForm_->ChoosePort(port);
}

void TMainForm::RememberGaugeLine(const QString& port, const QString& baud,
                                  const QString& stopBits) {
    // Losing the remembered line to a settings file that cannot be written costs the user a
    // choice in a list, nothing more: no message in the middle of an exchange.
    (void)app_->settings().SaveGaugeLine(
        {port.toStdString(), baud.toStdString(), stopBits.toStdString()});
    OfferLastGaugeLine();
}

void TMainForm::ReadTableExecute() {
    if (busy_)
        return;
    // The read replaces the table on show as soon as it begins: its tank is kept for the record.
    readStartedFor_ = app_->tableInRegistry();
    readTable_->ReadTableExecute(app_->settings().kPrecision(), app_->decimalSeparator());
}

void TMainForm::ShowReadHeader(const QString& heightText, const QString& stepText,
                               const QString& fullVolumeText) {
    ui_->DimEdit1->setText(heightText);
    ui_->DimEdit4->setText(stepText);
    ui_->DimEdit5->setText(fullVolumeText);
}

void TMainForm::ActionSetAdminModeExecute() {
    accessLevel_->Execute(gauge::AccessLevel::Administrator);
}

void TMainForm::ActionSetUserModeExecute() {
    accessLevel_->Execute(gauge::AccessLevel::User);
}

void TMainForm::SetPeriodExecute() {
    PeriodForm_->PeriodEdit()->setText(QString::fromStdString(app_->ExchangePeriodText()));
    if (!gaugeHost_->ShowModal(*PeriodForm_))
        return;
    const Application::PeriodChange change =
        app_->SetExchangePeriod(PeriodForm_->PeriodEdit()->text().toStdString());
    if (change.warning)
        env_.messages->Warning(this, QString::fromStdString(*change.warning));
    // A new period restarts the dialogs' timers, as it always has, also after a refused entry.
    const int period = static_cast<int>(app_->settings().exchangePeriodMs());
    writeTable_->SetExchangePeriod(period);
    readTable_->SetExchangePeriod(period);
    if (!change.saved)
        ShowRefusal(change.saved.error());
}
