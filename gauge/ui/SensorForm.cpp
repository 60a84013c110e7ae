#include "SensorForm.h"

#include "PortChoices.h"
#include "WritePreparation.h"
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
    TypeComboChange();
    setFixedSize(sizeHint());
    connect(ui_->TypeCombo, &QComboBox::currentIndexChanged, this, &TSensorForm::TypeComboChange);
    connect(ui_->Button1, &QPushButton::clicked, this, &TSensorForm::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TSensorForm::~TSensorForm() = default;

QComboBox* TSensorForm::TypeCombo() const {
    return ui_->TypeCombo;
}

void TSensorForm::SetPorts(const QStringList& ports) {
    ui_->ComPortSelect->clear();
    ui_->ComPortSelect->addItems(ports);
    ui_->ComPortSelect->setCurrentIndex(ports.isEmpty() ? -1 : 0);
}

void TSensorForm::ShowInformation(const gauge::WritePreparation& data) {
    ui_->HEdit->setText(QString::fromStdString(data.heightText));
    ui_->VEdit->setText(QString::fromStdString(data.fullVolumeText));
    ui_->NEdit->setText(QString::fromStdString(data.pointsText));
    ui_->SEdit->setText(QString::fromStdString(data.stepText));
    ui_->PageControl->setCurrentWidget(ui_->Sheet1);
}

gauge::GaugeType TSensorForm::ChosenType() const {
    const int index = std::max(ui_->TypeCombo->currentIndex(), 0);
    return gauge::kGaugeTypes[index];
}

// The address, baud and stop-bit lists hold only choices that parse.
std::uint8_t TSensorForm::ChosenAddress() const {
    return gauge::ParseAddress(ChosenType(), ui_->AddrCombo->currentText()).value();
}

gauge::PortSettings TSensorForm::ChosenPort() const {
    return gauge::ParsePortSettings(ui_->ComPortSelect->currentText(),
                                    ui_->ComBaudSelect->currentText(),
                                    ui_->ComStopSelect->currentText())
        .value();
}

void TSensorForm::TypeComboChange() {
    const gauge::AddressList addresses = gauge::AddressListOf(ChosenType());
    ui_->AddrCombo->clear();
    ui_->AddrCombo->addItems(addresses.items);
    ui_->AddrCombo->setCurrentIndex(addresses.selected);
}

void TSensorForm::Button1Click() {
    emit startRequested();
    accept();
}
