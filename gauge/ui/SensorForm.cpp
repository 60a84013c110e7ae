/*
 * Runs the write dialog and lends the same widgets to the access-level dialog. The gauge type
 * decides the address list and whether a check after writing is offered, so each change of type
 * goes through UpdateForChosenType. The start button emits startRequested while the dialog is
 * still open, and listeners fetch the choices through the getters. DressForAccessLevel and
 * RestoreFromAccessLevel belong in pairs, as the first saves texts that the second puts back.
 */
#include "gauge/ui/SensorForm.h"

#include "core/Rs.h"
#include "gauge/WritePreparation.h"
#include "gauge/link/PortChoices.h"
#include "gauge/ui/AccessCodeKeyFilter.h"
#include "gauge/ui/ComboChoice.h"
#include "ui_sensor.h"

#include <algorithm>

TSensorForm::TSensorForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TSensorForm>()) {
    ui_->setupUi(this);
    ui_->ComBaudSelect->addItems(gauge::BaudRateItems());
    ui_->ComBaudSelect->setCurrentText(QString::number(gauge::kLineBaudRate));
    ui_->ComStopSelect->addItems(gauge::StopBitItems());
    ui_->ComStopSelect->setCurrentIndex(0);
    // Called by hand because the type list's signal is connected only further down, and before
    // sizeHint so that the size is taken with the addresses filled in.
    UpdateForChosenType();
    // Fixed once, so hiding and showing fields for an access level does not resize the dialog.
    setFixedSize(sizeHint());
    new gauge::AccessCodeKeyFilter(ui_->EditPass);
    connect(ui_->TypeCombo, &QComboBox::currentIndexChanged, this,
            &TSensorForm::UpdateForChosenType);
    connect(ui_->CBShowPass, &QCheckBox::clicked, this, &TSensorForm::ShowOrMaskAccessCode);
    connect(ui_->Button1, &QPushButton::clicked, this, &TSensorForm::StartAndClose);
    connect(ui_->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TSensorForm::~TSensorForm() = default;

QComboBox* TSensorForm::GaugeTypeList() const {
    return ui_->TypeCombo;
}

void TSensorForm::SetPorts(const QStringList& ports) {
    ui_->ComPortSelect->clear();
    ui_->ComPortSelect->addItems(ports);
    ui_->ComPortSelect->setCurrentIndex(ports.isEmpty() ? -1 : 0);
}

void TSensorForm::ShowInformation(const gauge::WritePreparation& prepared) {
    ui_->HEdit->setText(QString::fromStdString(prepared.heightText));
    ui_->VEdit->setText(QString::fromStdString(prepared.fullVolumeText));
    ui_->NEdit->setText(QString::fromStdString(prepared.pointsText));
    ui_->SEdit->setText(QString::fromStdString(prepared.stepText));
    ui_->PageControl->setCurrentWidget(ui_->Sheet1);
}

gauge::GaugeType TSensorForm::ChosenType() const {
    // With nothing selected the index is -1, which counts as the first type. The list's items must
    // keep the order of kGaugeTypes.
    const int index = std::max(ui_->TypeCombo->currentIndex(), 0);
    return gauge::kGaugeTypes[index];
}

// The address, baud and stop-bit lists hold only choices that parse.
std::uint8_t TSensorForm::ChosenAddress() const {
    // value() throws on an address outside the type's range; UpdateForChosenType prevents that by
    // refilling the list whenever the type changes.
    return gauge::ParseAddress(ChosenType(), ui_->AddrCombo->currentText()).value();
}

// The port name is only trimmed, not checked, so an empty one gets through to opening the port.
gauge::PortSettings TSensorForm::ChosenPort() const {
    return gauge::ParsePortSettings(ui_->ComPortSelect->currentText(),
                                    ui_->ComBaudSelect->currentText(),
                                    ui_->ComStopSelect->currentText())
        .value();
}

bool TSensorForm::VerifyRequested() const {
    // A disabled box keeps its check mark, so the type is tested too: ticked for Orin and then
    // switched to another type, this gives false.
    return ui_->CBVerify->isChecked() && ChosenType() == gauge::GaugeType::Orin;
}

void TSensorForm::DressForAccessLevel(gauge::AccessLevel level, const QString& codeText) {
    const bool administrator = level == gauge::AccessLevel::Administrator;
    ui_->TypeCombo->setCurrentIndex(0);
    // Setting index 0 emits no signal when it is already 0; this call puts the address back to the
    // preselected one in that case as well.
    UpdateForChosenType();
    // Chosen before the Sheet2 tab is hidden, so that the page on show is not the one taken away.
    ui_->PageControl->setCurrentWidget(ui_->Sheet1);
    // Saved before both texts are overwritten below. Dressing twice without a restore between
    // would save the access-level texts as the normal ones.
    savedCaption_ = windowTitle();
    savedTypeLabel_ = ui_->Label1->text();
    ui_->PageControl->setTabVisible(ui_->PageControl->indexOf(ui_->Sheet2), false);
    ui_->Label1->setText(QString::fromStdString(rs::Text(rs::Id::PasswordCaption)));
    ui_->TypeCombo->hide();
    ui_->CBVerify->hide();
    ui_->CBShowPass->setChecked(false);
    // setChecked does not emit clicked, so the echo mode is set by hand, and before the code is
    // put in, so that it first appears masked.
    ShowOrMaskAccessCode();
    ui_->EditPass->setText(codeText);
    ui_->CBShowPass->setVisible(administrator);
    ui_->EditPass->show();
    // At the user level the code stays masked and cannot be edited, since the box that unmasks it
    // is hidden too.
    ui_->EditPass->setEnabled(administrator);
    ui_->Label1->setEnabled(administrator);
    setWindowTitle(QString::fromStdString(
        rs::Text(administrator ? rs::Id::AdministratorLevelCaption : rs::Id::UserLevelCaption)));
}

// Puts back the look of the write dialog only; the gauge type and address stay as the access-level
// use left them.
void TSensorForm::RestoreFromAccessLevel() {
    setWindowTitle(savedCaption_);
    ui_->Label1->setText(savedTypeLabel_);
    ui_->Label1->setEnabled(true);
    ui_->CBShowPass->hide();
    // The code does not stay in the dialog once it is closed.
    ui_->EditPass->clear();
    ui_->EditPass->hide();
    ui_->TypeCombo->show();
    ui_->CBVerify->show();
    ui_->PageControl->setTabVisible(ui_->PageControl->indexOf(ui_->Sheet2), true);
}

QString TSensorForm::EnteredAccessCode() const {
    return ui_->EditPass->text();
}

// The address chosen before is lost, even when the new type offers it too, because the list starts
// again at the preselected one.
void TSensorForm::UpdateForChosenType() {
    const gauge::AddressList addresses = gauge::AddressListOf(ChosenType());
    ui_->AddrCombo->clear();
    ui_->AddrCombo->addItems(addresses.items);
    ui_->AddrCombo->setCurrentIndex(addresses.selected);
    // Only an "ОРИН" gauge can be read back.
    ui_->CBVerify->setEnabled(ChosenType() == gauge::GaugeType::Orin);
}

// Listeners read the address, port and code during the signal, before accept lets the caller
// restore the dialog and clear the code.
void TSensorForm::StartAndClose() {
    emit startRequested();
    accept();
}

void TSensorForm::ShowOrMaskAccessCode() {
    ui_->EditPass->setEchoMode(ui_->CBShowPass->isChecked() ? QLineEdit::Normal
                                                            : QLineEdit::Password);
}

// Returns the texts as listed rather than parsed values, so that ChooseLine can find the same
// items again.
TSensorForm::LineTexts TSensorForm::ChosenLineTexts() const {
    return {ui_->ComPortSelect->currentText().trimmed(), ui_->ComBaudSelect->currentText(),
            ui_->ComStopSelect->currentText()};
}

void TSensorForm::ChooseLine(const LineTexts& line) {
    ChooseText(*ui_->ComPortSelect, line.port);
    ChooseText(*ui_->ComBaudSelect, line.baud);
    ChooseText(*ui_->ComStopSelect, line.stopBits);
}
