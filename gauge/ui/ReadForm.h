#pragma once
// The read dialog: the address of an "ОРИН" gauge and the serial port; the line runs at
// 19200 baud with two stop bits. "ОК" asks for the read to start, then closes the dialog;
// the dialog keeps the user's choices between uses.

#include "gauge/link/GaugePort.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TReadForm;
}

class TReadForm final : public QDialog {
    Q_OBJECT
public:
    explicit TReadForm(QWidget* parent = nullptr);
    ~TReadForm() override;

    // The serial ports the system reports; the first one is chosen. Any other device path
    // can be typed into the list.
    void SetPorts(const QStringList& ports);
    // Selects the single gauge type again, as the main window does when it is first shown.
    void SelectFirstType();

    std::uint8_t ChosenAddress() const;
    gauge::PortSettings ChosenPort() const;
    // The port as the list shows it, and choosing one again (typed in when the list lacks it).
    QString ChosenPortText() const;
    void ChoosePort(const QString& port);

    // "ОК": asks for the read to start, then closes the dialog.
    void StartAndClose();

signals:
    // "ОК" was pressed; the read starts while the dialog is still on show.
    void startRequested();

private:
    std::unique_ptr<Ui::TReadForm> ui_;
};
