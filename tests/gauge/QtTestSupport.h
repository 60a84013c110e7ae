#pragma once
// Running a driven exchange to its end inside a test: the application object, and an event
// loop that stops at `finished` (with a generous guard so a broken exchange cannot hang).

#include "gauge/link/ExchangeDriver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace gauge::test {

inline QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "gauge-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct Outcome {
    std::vector<std::pair<MessageKind, QString>> messages;
    int lastProgress = -1;
    int progressMaximum = -1;
    bool finished = false;
    bool completed = false; // as `finished` told it
};

// Connects the recorder; call before starting the exchange.
inline void Record(ExchangeDriver& driver, Outcome& outcome) {
    QObject::connect(&driver, &ExchangeDriver::messageRaised,
                     [&outcome](MessageKind kind, const QString& text) {
                         outcome.messages.emplace_back(kind, text);
                     });
    QObject::connect(
        &driver, &ExchangeDriver::progressShown,
        [&outcome](const QString&, int maximum) { outcome.progressMaximum = maximum; });
    QObject::connect(&driver, &ExchangeDriver::progressChanged,
                     [&outcome](int position) { outcome.lastProgress = position; });
    QObject::connect(&driver, &ExchangeDriver::finished, [&outcome](bool completed) {
        outcome.finished = true;
        outcome.completed = completed;
    });
}

inline void WaitUntilFinished(ExchangeDriver& driver, Outcome& outcome, int guardMs = 60000) {
    if (outcome.finished) {
        return;
    }
    QEventLoop loop;
    QObject::connect(&driver, &ExchangeDriver::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace gauge::test
