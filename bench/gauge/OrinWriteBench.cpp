// A 2000-point "ОРИН" table write over a pseudo-terminal against gauge-sim, end to end
// (frames built, written, answered, judged). The counters give the bytes on the line and the
// time those bytes alone would take at 19200 baud (10 bits a byte), for comparison.

#include "core/NumberText.h"
#include "gauge/WriteExchange.h"
#include "gauge/link/ExchangeDriver.h"
#include "gauge/link/SerialGaugePort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace gauge;

constexpr int kPoints = 2000;
constexpr double kBitsPerByte = 10.0; // start, 8 data, 1 stop
constexpr double kBaud = 19200.0;

// Counts the bytes that go out and come in.
class MeteredPort final : public GaugePort {
public:
    MeteredPort() { connect(&port_, &GaugePort::bytesArrived, this, &GaugePort::bytesArrived); }
    bool Open(const PortSettings& settings) override { return port_.Open(settings); }
    void Close() override { port_.Close(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    void Write(const QByteArray& bytes) override {
        sent += bytes.size();
        port_.Write(bytes);
    }
    QByteArray ReadAll() override {
        QByteArray bytes = port_.ReadAll();
        received += bytes.size();
        return bytes;
    }
    QString ErrorText() const override { return port_.ErrorText(); }

    qint64 sent = 0;
    qint64 received = 0;

private:
    SerialGaugePort port_;
};

WritePreparation TwoThousandPoints() {
    CalibrationTable table(TableHeader{});
    for (int i = 0; i < kPoints; ++i)
        (void)table.Append(i * 10, 0.05 * i);
    return *PrepareWrite({table, "20000", "100", 100.0, ','}).data;
}

void OrinWriteOverPseudoTerminal(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    QProcess simulator;
    simulator.start(QStringLiteral(LIVEX_BIN_DIR "/gauge-sim"), {"--type", "orin"});
    if (!simulator.waitForReadyRead(10000)) {
        state.SkipWithError("gauge-sim did not start");
        return;
    }
    const QString portPath = QString::fromUtf8(simulator.readLine()).trimmed();

    const WritePreparation data = TwoThousandPoints();
    const ExchangeTimings timings; // the described intervals: a resend would show as 7 s
    MeteredPort port;
    ExchangeDriver driver(port, timings);
    LinkState link;
    bool completed = true;
    QObject::connect(&driver, &ExchangeDriver::messageRaised,
                     [&](MessageKind kind, const QString&) {
                         completed = completed && kind == MessageKind::Information;
                     });
    // From the first request to the last reply judged (the progress window goes), i.e.
    // without the finishing tick.
    QElapsedTimer clock;
    double exchangeMs = 0.0;
    bool judged = false;
    QObject::connect(&driver, &ExchangeDriver::progressHidden, [&] {
        if (!judged) {
            exchangeMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
            judged = true;
        }
    });
    for (auto _ : state) {
        port.sent = port.received = 0;
        judged = false;
        clock.start();
        QEventLoop loop;
        QObject::connect(&driver, &ExchangeDriver::finished, &loop, &QEventLoop::quit);
        driver.Run(std::make_unique<WriteExchange>(data, GaugeType::Orin, 1, link, timings),
                   {portPath});
        loop.exec();
    }
    if (!completed) {
        state.SkipWithError("the write did not complete");
    }
    state.counters["exchange_ms"] = exchangeMs / static_cast<double>(state.iterations());
    state.counters["bytes_sent"] = static_cast<double>(port.sent);
    state.counters["bytes_received"] = static_cast<double>(port.received);
    state.counters["wire_s_at_19200"] =
        static_cast<double>(port.sent + port.received) * kBitsPerByte / kBaud;
    simulator.terminate();
    simulator.waitForFinished(5000);
}

// The finishing tick (500 ms) is part of every write; real time is what the user waits.
BENCHMARK(OrinWriteOverPseudoTerminal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
