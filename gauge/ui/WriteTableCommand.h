#pragma once
// The main window's "Записать таблицу": prepares the table on show for the four gauge
// types, shows the write dialog, and on "ОК" runs the write over the chosen serial port.
// The exchange goes on after the dialog has closed; runningChanged tells the main window
// when to keep the gauge actions disabled.

#include "ExchangeDriver.h"
#include "GaugeHost.h"
#include "LinkState.h"
#include "SerialGaugePort.h"
#include "WritePreparation.h"

#include <QObject>
#include <optional>

class TSensorForm;
class QWidget;

namespace gauge {

class WriteTableCommand final : public QObject {
    Q_OBJECT
public:
    // `mainWindow` owns the messages raised while the dialog is closed.
    WriteTableCommand(TSensorForm& form, GaugeHost& host, LinkState& link, int exchangePeriodMs,
                      QWidget* mainWindow);

    void WriteTableExecute(const WriteInputs& inputs);
    bool IsRunning() const { return driver_.IsRunning(); }

signals:
    void runningChanged(bool running);

private:
    // The dialog's "ОК": opens the port and sends the first frame.
    void Start();
    void Finished();

    TSensorForm& form_;
    GaugeHost& host_;
    LinkState& link_;
    ExchangeTimings timings_;
    QWidget* mainWindow_;
    QWidget* messageOwner_;
    SerialGaugePort port_;
    ExchangeDriver driver_;
    std::optional<WritePreparation> prepared_;
    char decimalSeparator_ = ',';
    bool running_ = false;
};

} // namespace gauge
