#include "gauge/link/ExchangeDriver.h"

#include "core/Rs.h"

#include <variant>

namespace gauge {

namespace {

// The lambdas' call operators as one overload set, for std::visit.
template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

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
    // One case for every kind of action: a kind added without its case does not compile.
    // A case returns whether the actions after it still run.
    const auto carryOut = Overloaded{
        [&](const SendFrame& send) {
            port_.Write(QByteArray(reinterpret_cast<const char*>(send.bytes.data()),
                                   static_cast<qsizetype>(send.bytes.size())));
            return true;
        },
        [&](const StartTimer&) {
            timer_.start();
            return true;
        },
        [&](const StopTimer&) {
            timer_.stop();
            return true;
        },
        [&](const SetTimerInterval& interval) {
            timer_.setInterval(interval.milliseconds);
            return true;
        },
        [&](const ShowProgress& show) {
            emit progressShown(ToQString(show.caption), show.maximum);
            return true;
        },
        [&](const SetProgress& progress) {
            emit progressChanged(progress.position);
            return true;
        },
        [&](const HideProgress&) {
            emit progressHidden();
            return true;
        },
        [&](const ShowMessage& message) {
            emit messageRaised(message.kind, ToQString(message.text));
            return true;
        },
        [&](const ClosePort&) {
            port_.Close();
            return true;
        },
        [&](const ExchangeFinished& end) {
            finishedRun_ = run;
            emit finished(end.completed);
            return false; // a listener may already have started the next exchange
        },
    };
    for (const Action& action : actions) {
        if (run != run_ || finishedRun_ == run)
            return; // ended, or replaced, while a message box was open
        if (!std::visit(carryOut, action))
            return;
    }
}

} // namespace gauge
