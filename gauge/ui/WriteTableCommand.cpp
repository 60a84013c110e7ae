#include "WriteTableCommand.h"

#include "SensorForm.h"
#include "WriteExchange.h"

namespace gauge {

WriteTableCommand::WriteTableCommand(TSensorForm& form, GaugeHost& host, LinkState& link,
                                     int exchangePeriodMs, QWidget* mainWindow)
    : QObject(mainWindow), form_(form), host_(host),
      link_(link), timings_{exchangePeriodMs, ExchangeTimings{}.finishingTickMs,
                            ExchangeTimings{}.afterFinishMs},
      mainWindow_(mainWindow), messageOwner_(mainWindow), driver_(port_, timings_) {
    connect(&form_, &TSensorForm::startRequested, this, &WriteTableCommand::Start);
    connect(&driver_, &ExchangeDriver::messageRaised, this,
            [this](MessageKind kind, const QString& text) {
                host_.ShowMessage(messageOwner_, kind, text);
            });
    connect(&driver_, &ExchangeDriver::progressShown, this,
            [this](const QString& caption, int maximum) { host_.ShowProgress(caption, maximum); });
    connect(&driver_, &ExchangeDriver::progressChanged, this,
            [this](int position) { host_.SetProgress(position); });
    connect(&driver_, &ExchangeDriver::progressHidden, this, [this] { host_.HideProgress(); });
    connect(&driver_, &ExchangeDriver::finished, this, &WriteTableCommand::Finished);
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
    host_.ShowModal(form_);
    prepared_.reset(); // the exchange holds its own copy
}

void WriteTableCommand::Start() {
    if (!prepared_ || IsRunning())
        return;
    // Refusals and a port that does not open are reported over the dialog, still on show.
    messageOwner_ = &form_;
    const bool started = driver_.Run(std::make_unique<WriteExchange>(*prepared_, form_.ChosenType(),
                                                                     form_.ChosenAddress(), link_,
                                                                     timings_, decimalSeparator_),
                                     form_.ChosenPort());
    messageOwner_ = mainWindow_;
    if (started) {
        running_ = true;
        emit runningChanged(true);
    }
}

void WriteTableCommand::Finished() {
    if (running_) {
        running_ = false;
        emit runningChanged(false);
    }
}

} // namespace gauge
