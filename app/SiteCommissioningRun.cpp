#include "app/SiteCommissioningRun.h"

#include <QTimer>

SiteCommissioningRun::SiteCommissioningRun(SiteCommissioning& pass, gauge::PortSettings line,
                                           gauge::ExchangeTimings timings, QObject* parent)
    : QObject(parent), pass_(pass), line_(std::move(line)), timings_(timings), port_(this),
      driver_(port_, timings, this) {
    connect(&driver_, &gauge::ExchangeDriver::messageRaised, this,
            [this](gauge::MessageKind kind, const QString& text) {
                messages_.push_back({kind, text.toStdString()});
            });
    connect(&driver_, &gauge::ExchangeDriver::finished, this, &SiteCommissioningRun::ExchangeEnded);
}

void SiteCommissioningRun::Start() {
    running_ = true;
    Next();
}

void SiteCommissioningRun::Next() {
    std::unique_ptr<gauge::Exchange> exchange = pass_.NextExchange();
    if (!exchange) {
        running_ = false;
        emit finished();
        return;
    }
    // Each gauge starts at the exchange period, not at the longer pause the last one ended with.
    if (pass_.ExchangeBeginsGauge())
        driver_.SetExchangePeriod(timings_.exchangePeriodMs);
    messages_.clear();
    driver_.Run(std::move(exchange), line_); // a port that does not open ends it at once
}

void SiteCommissioningRun::ExchangeEnded(bool completed) {
    pass_.ExchangeEnded(completed, messages_);
    // The next exchange starts once the driver is out of the one that just ended.
    QTimer::singleShot(0, this, &SiteCommissioningRun::Next);
}
