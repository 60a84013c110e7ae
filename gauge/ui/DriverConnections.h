#pragma once
// Connects a gauge command to the driver of its exchanges: the progress goes to the main
// window's progress window, the messages and the end of each exchange to the command.

#include "gauge/link/ExchangeDriver.h"
#include "gauge/ui/GaugeHost.h"

namespace gauge {

// `onMessage` takes (MessageKind, const QString&), `onFinished` takes (bool completed) or
// nothing; either may be a member of `command` or a functor. The connections last as long
// as `command`.
template <class Command, class OnMessage, class OnFinished>
void ConnectDriver(ExchangeDriver& driver, GaugeHost& host, Command* command, OnMessage onMessage,
                   OnFinished onFinished) {
    QObject::connect(&driver, &ExchangeDriver::messageRaised, command, onMessage);
    QObject::connect(
        &driver, &ExchangeDriver::progressShown, command,
        [&host](const QString& caption, int maximum) { host.ShowProgress(caption, maximum); });
    QObject::connect(&driver, &ExchangeDriver::progressChanged, command,
                     [&host](int position) { host.SetProgress(position); });
    QObject::connect(&driver, &ExchangeDriver::progressHidden, command,
                     [&host] { host.HideProgress(); });
    QObject::connect(&driver, &ExchangeDriver::finished, command, onFinished);
}

} // namespace gauge
