// The gauge commands of the main window besides the write: reading a table, the access
// levels and the exchange period, and the dialogs and commands behind them.

#include "app/MainForm.h"
#include "app/MainGaugeHost.h"
#include "app/MessageService.h"
#include "app/NumberEntryFilter.h"
#include "app/RsQt.h"
#include "gauge/AccessCode.h"
#include "gauge/ExchangePeriod.h"
#include "gauge/ui/AccessLevelCommand.h"
#include "gauge/ui/PeriodForm.h"
#include "gauge/ui/ReadForm.h"
#include "gauge/ui/ReadTableCommand.h"
#include "gauge/ui/SensorForm.h"
#include "gauge/ui/WriteTableCommand.h"
#include "platform/IniFile.h"
#include "ui_main.h"

#include <QLineEdit>

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kTimeIntervalKey = "TIME_INTERVAL";

} // namespace

void TMainForm::CreateGaugeCommands(const QStringList& ports) {
    SensorForm_->SetPorts(ports);
    ReadForm_->SetPorts(ports);
    const int period = static_cast<int>(TIME_INTERVAL_);
    writeTable_ = new gauge::WriteTableCommand(*SensorForm_, *gaugeHost_, link_, period, this);
    readTable_ = new gauge::ReadTableCommand(*ReadForm_, *gaugeHost_, link_, table_, period, this);

    const bool codeSet =
        settingsFile_->ValueExists(gauge::kAccessCodeSection, gauge::kAccessCodeKey);
    defaultAccessCode_ = gauge::DefaultAccessCode(
        codeSet ? std::optional(settingsFile_->ReadString(gauge::kAccessCodeSection,
                                                          gauge::kAccessCodeKey, ""))
                : std::nullopt);
    access_.accessCode = defaultAccessCode_;
    accessLevel_ = new gauge::AccessLevelCommand(*SensorForm_, *PwdForm_, *gaugeHost_, link_,
                                                 access_, defaultAccessCode_, *writeTable_, this);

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

    // The period takes the keys of the decimal fields; Enter confirms it.
    auto* periodFilter = new NumberEntryFilter(
        env_.decimalSeparator, [this] { PeriodForm_->accept(); }, PeriodForm_);
    periodFilter->Attach(PeriodForm_->PeriodEdit(), NumberEntryFilter::Kind::Decimal);
}

void TMainForm::ReadTableExecute() {
    if (busy_)
        return;
    readTable_->ReadTableExecute(KPrecision_, env_.decimalSeparator.toLatin1());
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
    const char separator = env_.decimalSeparator.toLatin1();
    PeriodForm_->PeriodEdit()->setText(
        QString::fromStdString(gauge::PeriodText(TIME_INTERVAL_, separator)));
    if (!gaugeHost_->ShowModal(*PeriodForm_))
        return;
    const gauge::PeriodEntry entry = gauge::EnterPeriod(
        PeriodForm_->PeriodEdit()->text().toStdString(), TIME_INTERVAL_, separator);
    if (entry.warning)
        env_.messages->Warning(this, QString::fromStdString(*entry.warning));
    TIME_INTERVAL_ = entry.timeIntervalMs;
    writeTable_->SetExchangePeriod(static_cast<int>(TIME_INTERVAL_));
    readTable_->SetExchangePeriod(static_cast<int>(TIME_INTERVAL_));
    if (const auto saved = settingsFile_->WriteInteger(kGeneral, kTimeIntervalKey, TIME_INTERVAL_);
        !saved)
        env_.messages->Error(this, RsQ(rs::Id::SettingNotSaved,
                                       {settingsFile_->Path().string(), saved.error().message}));
}
