/*
 * Fills the read dialog's lists and turns the chosen entries into an address and port settings.
 * Closing resets nothing, so the choices are there at the next showing. The start button emits
 * startRequested, and a listener then fetches the choices through ChosenAddress and ChosenPort.
 */
#include "gauge/ui/ReadForm.h"

#include "gauge/link/PortChoices.h"
#include "gauge/ui/ComboChoice.h"
#include "ui_read.h"

#include <QLayout>

TReadForm::TReadForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TReadForm>()) {
    ui_->setupUi(this);
    // The rate is fixed: the list only shows it.
    ui_->ComBaudSelect->addItem(QString::number(gauge::kLineBaudRate));
    const gauge::AddressList addresses = gauge::AddressListOf(gauge::GaugeType::Orin);
    ui_->AddrCombo->addItems(addresses.items);
    ui_->AddrCombo->setCurrentIndex(addresses.selected);
    layout()->setSizeConstraint(QLayout::SetFixedSize); // as large as its fields need
    connect(ui_->Button1, &QPushButton::clicked, this, &TReadForm::StartAndClose);
    connect(ui_->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TReadForm::~TReadForm() = default;

void TReadForm::SetPorts(const QStringList& ports) {
    ui_->ComPortSelect->clear();
    ui_->ComPortSelect->addItems(ports);
    ui_->ComPortSelect->setCurrentIndex(ports.isEmpty() ? -1 : 0);
}

void TReadForm::SelectFirstType() {
    ui_->TypeCombo->setCurrentIndex(0);
}

// The address list holds only addresses of an "ОРИН" gauge.
std::uint8_t TReadForm::ChosenAddress() const {
    // value() throws when the text does not parse, so the list must hold only items from
    // AddressListOf for this same type.
    return gauge::ParseAddress(gauge::GaugeType::Orin, ui_->AddrCombo->currentText()).value();
}

// Only the port name comes from the dialog; the rate shown in the list has no influence on the
// line.
gauge::PortSettings TReadForm::ChosenPort() const {
    gauge::PortSettings settings;
    settings.portName = ui_->ComPortSelect->currentText().trimmed();
    settings.baudRate = gauge::kLineBaudRate;
    settings.stopBits = QSerialPort::TwoStop;
    return settings;
}

// The signal goes first: a directly connected slot runs to its end before accept closes the
// dialog, so its messages can still be owned by the dialog.
void TReadForm::StartAndClose() {
    emit startRequested();
    accept();
}

QString TReadForm::ChosenPortText() const {
    return ui_->ComPortSelect->currentText().trimmed();
}

void TReadForm::ChoosePort(const QString& port) {
    ChooseText(*ui_->ComPortSelect, port);
}
