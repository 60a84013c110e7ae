#pragma once
// The write dialog: gauge type, address and serial line on page "Запись", what will be sent
// on page "Сведения". "ОК" asks for the exchange to start, then closes the dialog; the
// dialog keeps the user's choices between uses.

#include "GaugePort.h"
#include "GaugeType.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TSensorForm;
}
namespace gauge {
struct WritePreparation;
}
class QComboBox;

class TSensorForm final : public QDialog {
    Q_OBJECT
public:
    explicit TSensorForm(QWidget* parent = nullptr);
    ~TSensorForm() override;

    QComboBox* TypeCombo() const;
    // The serial ports the system reports; the first one is chosen. Any other device path
    // can be typed into the list.
    void SetPorts(const QStringList& ports);
    // Fills page "Сведения" with what the frames will carry and makes page "Запись" active.
    void ShowInformation(const gauge::WritePreparation& data);

    gauge::GaugeType ChosenType() const;
    std::uint8_t ChosenAddress() const;
    gauge::PortSettings ChosenPort() const;

    void TypeComboChange();
    void Button1Click();

signals:
    // "ОК" was pressed; the exchange starts while the dialog is still on show.
    void startRequested();

private:
    std::unique_ptr<Ui::TSensorForm> ui_;
};
