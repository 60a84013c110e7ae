/*
 * Carries a table read from the dialog to its closing record. ReadTableExecute keeps the text
 * style and shows the dialog, whose startRequested leads to Start; that hands a ReadExchange to
 * the driver, and the driver's messages and end come back through the connected lambda and
 * Finished. Meanwhile record_ collects the outcome, and the kind of the last message decides
 * whether the read succeeded. The ReadTarget calls are passed on as signals.
 */
#include "gauge/ui/ReadTableCommand.h"

#include "core/Rs.h"
#include "gauge/ReadExchange.h"
#include "gauge/ui/DriverConnections.h"
#include "gauge/ui/ReadForm.h"

namespace gauge {

// driver_ is constructed from port_, so port_ must stay declared before it in the class.
ReadTableCommand::ReadTableCommand(TReadForm& form, GaugeHost& host, LinkState& link,
                                   CalibrationTable& table, int exchangePeriodMs,
                                   QWidget* mainWindow)
    : QObject(mainWindow), form_(form), host_(host), link_(link), table_(table),
      mainWindow_(mainWindow), messageOwner_(mainWindow),
      driver_(port_, {exchangePeriodMs, ExchangeTimings{}.finishingTickMs,
                      ExchangeTimings{}.afterFinishMs}) {
    connect(&form_, &TReadForm::startRequested, this, &ReadTableCommand::Start);
    ConnectDriver(
        driver_, host_, this,
        [this](MessageKind kind, const QString& text) { Say(messageOwner_, kind, text); },
        &ReadTableCommand::Finished);
}

void ReadTableCommand::ReadTableExecute(int kPrecision, char decimalSeparator) {
    if (IsRunning())
        return; // one read at a time: its port and timer are shared
    // Kept before the dialog is shown, because Start is triggered from the open dialog and reads
    // both.
    kPrecision_ = kPrecision;
    decimalSeparator_ = decimalSeparator;
    host_.ShowModal(form_);
}

void ReadTableCommand::SetExchangePeriod(int milliseconds) {
    driver_.SetExchangePeriod(milliseconds);
}

void ReadTableCommand::Start() {
    if (IsRunning())
        return;
    // The read goes on the timer's interval as it stands (the period, or the interval left
    // by the end of the last read).
    const ExchangeTimings timings{driver_.TimerInterval(), ExchangeTimings{}.finishingTickMs,
                                  ExchangeTimings{}.afterFinishMs};
    auto read = std::make_unique<ReadExchange>(form_.ChosenAddress(), link_, table_,
                                               static_cast<ReadTarget&>(*this), kPrecision_,
                                               decimalSeparator_, timings);
    // A port that does not open still leaves the window in loaded-table mode, empty.
    read->BeginTable();
    // Messages raised inside Run belong to the dialog, which is still open; once Run returns, the
    // main window owns them again.
    messageOwner_ = &form_;
    // Must exist before Run, since Say notes a message only when there is a record.
    record_ = GaugeOutcome{form_.ChosenAddress(), form_.ChosenPort().portName, std::nullopt, {}};
    lastKind_ = MessageKind::Information;
    const bool started = driver_.Run(std::move(read), form_.ChosenPort());
    messageOwner_ = mainWindow_;
    if (started) {
        running_ = true;
        emit runningChanged(true);
    } else {
        host_.HideProgress();
        record_->succeeded = false;
        emit readEnded(*record_);
        record_.reset();
    }
}

void ReadTableCommand::Say(QWidget* owner, MessageKind kind, const QString& text) {
    if (record_) {
        lastKind_ = kind;
        record_->message = text;
    }
    host_.ShowMessage(owner, kind, text);
}

void ReadTableCommand::Cancel() {
    if (!IsRunning())
        return;
    // The cancellation is the read's closing word, also when the driver ends it at once.
    const QString text = QString::fromStdString(rs::Text(rs::Id::GaugeReadCancelled));
    // Noted before the driver is stopped, because Finished may run inside that call and send the
    // record off; the Warning kind makes it report the read as not succeeded.
    if (record_) {
        lastKind_ = MessageKind::Warning;
        record_->message = text;
    }
    driver_.Cancel();
    Say(mainWindow_, MessageKind::Warning, text);
}

void ReadTableCommand::Finished() {
    if (record_) {
        // Success is read off the last message: Information means it went well, any other kind
        // that it did not. With no message at all, the Information set by Start stands.
        record_->succeeded = lastKind_ == MessageKind::Information;
        // Copied and reset before the signal, so that a message raised by a slot is not written
        // into a record already closed.
        const GaugeOutcome outcome = *record_;
        record_.reset();
        emit readEnded(outcome);
    }
    // Set only after a successful start, so listeners get runningChanged(false) only after a true.
    if (running_) {
        running_ = false;
        emit runningChanged(false);
    }
}

void ReadTableCommand::TableBegun() {
    emit tableBegun();
}

void ReadTableCommand::HeaderRead(const TankHeader& header) {
    emit headerRead(QString::fromStdString(header.heightText),
                    QString::fromStdString(header.stepText),
                    QString::fromStdString(header.fullVolumeText));
}

// The range of new rows is dropped, so listeners learn only that rows arrived.
void ReadTableCommand::RowsAdded(int, int) {
    emit rowsAdded();
}

} // namespace gauge
