#include "gauge/ui/WriteTableCommand.h"

#include "core/Rs.h"
#include "gauge/WriteExchange.h"
#include "gauge/WriteFrames.h"
#include "gauge/ui/DriverConnections.h"
#include "gauge/ui/SensorForm.h"

namespace gauge {

WriteTableCommand::WriteTableCommand(TSensorForm& form, GaugeHost& host, LinkState& link,
                                     int exchangePeriodMs, QWidget* mainWindow)
    : QObject(mainWindow), form_(form), host_(host),
      link_(link), timings_{exchangePeriodMs, ExchangeTimings{}.finishingTickMs,
                            ExchangeTimings{}.afterFinishMs},
      mainWindow_(mainWindow), messageOwner_(mainWindow), driver_(port_, timings_) {
    connect(&form_, &TSensorForm::startRequested, this, &WriteTableCommand::Start);
    ConnectDriver(driver_, host_, this, &WriteTableCommand::OnMessage,
                  &WriteTableCommand::Finished);
}

void WriteTableCommand::WriteTableExecute(const WriteInputs& inputs) {
    if (IsRunning())
        return; // one exchange at a time: its port and timer are shared
    PreparationResult preparation = PrepareWrite(inputs);
    if (!preparation.data) {
        host_.ShowMessage(mainWindow_, preparation.kind,
                          QString::fromStdString(preparation.message));
        return;
    }
    decimalSeparator_ = inputs.decimalSeparator;
    form_.ShowInformation(*preparation.data);
    prepared_ = std::move(preparation.data);
    inputs_ = &inputs;
    host_.ShowModal(form_);
    inputs_ = nullptr;
    prepared_.reset(); // the exchange holds its own copy
}

bool WriteTableCommand::RunOnDialogLine(std::unique_ptr<Exchange> exchange) {
    if (IsRunning())
        return false;
    // Refusals and a port that does not open are reported over the dialog, still on show.
    messageOwner_ = &form_;
    line_ = form_.ChosenPort();
    const bool started = driver_.Run(std::move(exchange), line_);
    messageOwner_ = mainWindow_;
    if (started) {
        running_ = true;
        emit runningChanged(true);
    }
    return started;
}

void WriteTableCommand::SetExchangePeriod(int milliseconds) {
    timings_.exchangePeriodMs = milliseconds;
    driver_.SetExchangePeriod(milliseconds);
}

void WriteTableCommand::Start() {
    if (!prepared_ || IsRunning())
        return;
    verification_.reset();
    if (form_.VerifyRequested())
        verification_.emplace(inputs_->table, OrinTableHeader(*prepared_), form_.ChosenAddress(),
                              decimalSeparator_);
    record_ = WriteRecord{{form_.ChosenAddress(), form_.ChosenPort().portName, std::nullopt, {}},
                          verification_.has_value(),
                          MessageKind::Information};
    writing_ = RunOnDialogLine(std::make_unique<WriteExchange>(
        *prepared_, form_.ChosenType(), form_.ChosenAddress(), link_, timings_, decimalSeparator_));
    if (!writing_ && record_) {
        // The port did not open: said over the dialog, and the write ended before it began.
        record_->outcome.succeeded = false;
        emit writeEnded(record_->outcome);
        record_.reset();
    }
}

void WriteTableCommand::Say(QWidget* owner, MessageKind kind, const QString& text) {
    if (record_) {
        record_->lastKind = kind;
        record_->outcome.message = text;
    }
    host_.ShowMessage(owner, kind, text);
}

void WriteTableCommand::Cancel() {
    if (!IsRunning())
        return;
    const bool checking = verification_ && verification_->Reading();
    const rs::Id said = checking   ? rs::Id::GaugeCheckCancelled
                        : writing_ ? rs::Id::GaugeWriteCancelled
                                   : rs::Id::CommandCancelled;
    verification_.reset();    // no read-back after a stopped write
    heldWriteResult_.clear(); // the cancellation says what was written
    // The cancellation is the write's closing word, also when the driver ends it at once.
    const QString text = QString::fromStdString(rs::Text(said));
    if (record_) {
        record_->lastKind = MessageKind::Warning;
        record_->outcome.message = text;
    }
    driver_.Cancel();
    Say(mainWindow_, MessageKind::Warning, text);
}

void WriteTableCommand::OnMessage(MessageKind kind, const QString& text) {
    if (verification_ && verification_->Reading()) {
        // The check's result closes the exchange, said together with the write's.
        const ShowMessage judged = kind == MessageKind::Information
                                       ? verification_->Judge()
                                       : ShowMessage{kind, text.toStdString()};
        QString closing = QString::fromStdString(judged.text);
        if (!heldWriteResult_.isEmpty())
            closing = heldWriteResult_ + QLatin1Char('\n') + closing;
        heldWriteResult_.clear();
        Say(messageOwner_, judged.kind, closing);
        return;
    }
    if (verification_ && writing_ && kind == MessageKind::Information) {
        heldWriteResult_ = text; // until the check has its result too
        return;
    }
    Say(messageOwner_, kind, text);
}

void WriteTableCommand::Finished(bool completed) {
    if (verification_)
        verification_->WriteEnded(completed);
    if (verification_ && verification_->Due()) {
        // The read-back goes over the line of the write, at the exchange period.
        if (driver_.Run(verification_->MakeRead(link_, timings_), line_))
            return;
    }
    verification_.reset();
    writing_ = false;
    if (!heldWriteResult_.isEmpty()) {
        // No check followed: the write's result is said on its own.
        Say(messageOwner_, MessageKind::Information, heldWriteResult_);
        heldWriteResult_.clear();
    }
    if (record_) {
        const bool good = record_->lastKind == MessageKind::Information;
        record_->outcome.succeeded = !good              ? std::optional(false)
                                     : record_->checked ? std::optional(true)
                                                        : std::nullopt;
        const GaugeOutcome outcome = record_->outcome;
        record_.reset();
        emit writeEnded(outcome);
    }
    if (running_) {
        running_ = false;
        emit runningChanged(false);
    }
}

} // namespace gauge
