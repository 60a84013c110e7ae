#pragma once
// The main window's "Записать таблицу": prepares the table on show for the four gauge
// types, shows the write dialog, and on "ОК" runs the write over the chosen serial port,
// then, when asked to in the dialog, reads an "ОРИН" gauge's table back and compares it.
// The exchange goes on after the dialog has closed; runningChanged tells the main window
// when to keep the gauge actions disabled. The access-level exchange runs over the same
// port and timer.

#include "gauge/LinkState.h"
#include "gauge/ReadBackVerification.h"
#include "gauge/WritePreparation.h"
#include "gauge/link/ExchangeDriver.h"
#include "gauge/link/SerialGaugePort.h"
#include "gauge/ui/GaugeHost.h"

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

    // Runs another exchange of the write dialog over the port chosen in it, while the
    // dialog is on show. False when it ended at once (reported over the dialog).
    bool RunOnDialogLine(std::unique_ptr<Exchange> exchange);
    const ExchangeTimings& Timings() const { return timings_; }
    // The user's "Отмена" while an exchange runs: it stops at once and the user is told what
    // the gauge may hold now.
    void Cancel();
    // The exchange period set by the user (stops the timer, as a change of period does).
    void SetExchangePeriod(int milliseconds);
    int TimerInterval() const { return driver_.TimerInterval(); }

signals:
    void runningChanged(bool running);
    // A write of the table ended (also a cancelled or failed one); not for access levels.
    void writeEnded(const gauge::GaugeOutcome& outcome);

private:
    // The dialog's "ОК": opens the port and sends the first frame.
    void Start();
    void OnMessage(MessageKind kind, const QString& text);
    void Finished(bool completed);
    // Shows a message, kept as the write's closing one while a write runs.
    void Say(QWidget* owner, MessageKind kind, const QString& text);

    TSensorForm& form_;
    GaugeHost& host_;
    LinkState& link_;
    ExchangeTimings timings_;
    QWidget* mainWindow_;
    QWidget* messageOwner_;
    SerialGaugePort port_;
    ExchangeDriver driver_;
    const WriteInputs* inputs_ = nullptr; // while the dialog is on show
    bool writing_ = false;                // the table is being written (not an access level)
    std::optional<WritePreparation> prepared_;
    std::optional<ReadBackVerification> verification_;
    QString heldWriteResult_; // a completed write's message, said with the check's result
    PortSettings line_;
    char decimalSeparator_ = ',';
    bool running_ = false;
    struct WriteRecord {
        GaugeOutcome outcome;
        bool checked = false;
        MessageKind lastKind = MessageKind::Information;
    };
    std::optional<WriteRecord> record_; // while a write runs
};

} // namespace gauge
