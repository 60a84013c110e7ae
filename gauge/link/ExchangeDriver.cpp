#include "gauge/link/ExchangeDriver.h"

#include "core/Rs.h"

namespace gauge {
namespace {

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

ExchangeDriver::ExchangeDriver(GaugePort& port, ExchangeTimings timings, QObject* parent)
    : QObject(parent), port_(port) {
    // A coarse timer may fire up to 5 % early or late; resends keep the period to a few ms.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(timings.exchangePeriodMs);
    connect(&port_, &GaugePort::bytesArrived, this, &ExchangeDriver::OnBytesArrived);
    connect(&timer_, &QTimer::timeout, this, &ExchangeDriver::OnTimerTick);
}

bool ExchangeDriver::Run(std::unique_ptr<Exchange> exchange, const PortSettings& settings) {
    exchange_ = std::move(exchange);
    const std::uint64_t run = ++run_;
    if (const Result<> check = exchange_->CheckRequest(); !check) {
        exchange_.reset();
        emit messageRaised(MessageKind::Error, ToQString(check.error().message));
        finishedRun_ = run;
        emit finished(false);
        return false;
    }
    port_.Close();
    if (!port_.Open(settings)) {
        exchange_.reset();
        emit messageRaised(
            MessageKind::Error,
            ToQString(rs::Format(rs::Id::PortOpenFailedNamed, {settings.portName.toStdString()})));
        finishedRun_ = run;
        emit finished(false);
        return false;
    }
    port_.ReadAll(); // whatever was on the line before the request is not a reply
    Apply(exchange_->Start());
    return true;
}

void ExchangeDriver::Cancel() {
    if (!IsRunning())
        return;
    timer_.stop();
    port_.Close();
    exchange_.reset();
    finishedRun_ = run_;
    emit progressHidden();
    emit finished(false);
}

void ExchangeDriver::SetExchangePeriod(int milliseconds) {
    timer_.stop();
    timer_.setInterval(milliseconds);
}

void ExchangeDriver::OnBytesArrived() {
    const QByteArray bytes = port_.ReadAll();
    if (!exchange_ || bytes.isEmpty()) {
        return;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    Apply(exchange_->BytesArrived(ByteView(data, static_cast<std::size_t>(bytes.size()))));
}

void ExchangeDriver::OnTimerTick() {
    if (!exchange_ || exchange_->Finished()) {
        timer_.stop();
        return;
    }
    Apply(exchange_->TimerTick());
}

void ExchangeDriver::Apply(const Actions& actions) {
    const std::uint64_t run = run_;
    for (const Action& action : actions) {
        if (run != run_ || finishedRun_ == run) {
            return; // ended, or replaced, while a message box was open
        }
        if (const auto* send = std::get_if<SendFrame>(&action)) {
            port_.Write(QByteArray(reinterpret_cast<const char*>(send->bytes.data()),
                                   static_cast<qsizetype>(send->bytes.size())));
        } else if (std::holds_alternative<StartTimer>(action)) {
            timer_.start();
        } else if (std::holds_alternative<StopTimer>(action)) {
            timer_.stop();
        } else if (const auto* interval = std::get_if<SetTimerInterval>(&action)) {
            timer_.setInterval(interval->milliseconds);
        } else if (const auto* show = std::get_if<ShowProgress>(&action)) {
            emit progressShown(ToQString(show->caption), show->maximum);
        } else if (const auto* progress = std::get_if<SetProgress>(&action)) {
            emit progressChanged(progress->position);
        } else if (std::holds_alternative<HideProgress>(action)) {
            emit progressHidden();
        } else if (const auto* message = std::get_if<ShowMessage>(&action)) {
            emit messageRaised(message->kind, ToQString(message->text));
        } else if (std::holds_alternative<ClosePort>(action)) {
            port_.Close();
        } else if (const auto* end = std::get_if<ExchangeFinished>(&action)) {
            finishedRun_ = run;
            emit finished(end->completed);
            return; // a listener may already have started the next exchange
        }
    }
}

} // namespace gauge
