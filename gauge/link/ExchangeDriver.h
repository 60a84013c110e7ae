#pragma once
// Runs an exchange with a gauge: opens the port, feeds the exchange the bytes that arrive
// and the ticks of the exchange timer, and carries out what it asks for. The write dialog
// owns one driver (with its timer) for the whole run, as the timer's interval carries over
// from one exchange to the next.

#include "gauge/Exchange.h"
#include "gauge/link/GaugePort.h"

#include <QTimer>
#include <cstdint>
#include <memory>

namespace gauge {

class ExchangeDriver : public QObject {
    Q_OBJECT
public:
    ExchangeDriver(GaugePort& port, ExchangeTimings timings, QObject* parent = nullptr);

    // Opens the port and starts the exchange. False when it ends at once: the exchange
    // refused the request, or the port could not be opened (messageRaised says which).
    bool Run(std::unique_ptr<Exchange> exchange, const PortSettings& settings);
    bool IsRunning() const { return exchange_ && !exchange_->Finished(); }
    // Stops the exchange that runs, at once: the timer stops, the port closes, the progress
    // is hidden and finished(false) follows. Nothing when none runs.
    void Cancel();

    // The exchange period set by the user; stops the timer, as a change of period does.
    void SetExchangePeriod(int milliseconds);
    int TimerInterval() const { return timer_.interval(); }
    Qt::TimerType TimerType() const { return timer_.timerType(); }

signals:
    void messageRaised(gauge::MessageKind kind, const QString& text);
    void progressShown(const QString& caption, int maximum);
    void progressChanged(int position);
    void progressHidden();
    // The exchange is over; `completed` as ExchangeFinished tells it (false when it ended at
    // once in Run).
    void finished(bool completed);

private:
    void OnBytesArrived();
    void OnTimerTick();
    void Apply(const Actions& actions);

    GaugePort& port_;
    QTimer timer_;
    std::unique_ptr<Exchange> exchange_;
    // Each Run is numbered; the number of the last run that has finished. A message box is
    // modal and the exchange goes on while it is open, so the actions after it may belong
    // to a run that has finished meanwhile or been followed by another.
    std::uint64_t run_ = 0;
    std::uint64_t finishedRun_ = 0;
};

} // namespace gauge
