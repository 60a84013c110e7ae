#pragma once
// A commissioning pass run from the window: the exchanges the pass hands out, one after
// another on one serial line, with one driver and its timer. The messages of each exchange go
// to the pass (they end up in its outcomes and report), not to message boxes, so that the pass
// goes on unattended from gauge to gauge.

#include "application/SiteCommissioning.h"
#include "gauge/link/ExchangeDriver.h"
#include "gauge/link/SerialGaugePort.h"

#include <QObject>
#include <vector>

class SiteCommissioningRun final : public QObject {
    Q_OBJECT
public:
    SiteCommissioningRun(SiteCommissioning& pass, gauge::PortSettings line,
                         gauge::ExchangeTimings timings, QObject* parent);

    // Runs the first exchange; the others follow as each one ends.
    void Start();
    // The pass stops before the next gauge; the gauge being written is finished first, so
    // that no gauge is left with half a table.
    void Cancel() { pass_.Cancel(); }
    bool IsRunning() const { return running_; }

signals:
    // Every gauge has its outcome.
    void finished();

private:
    void Next();
    void ExchangeEnded(bool completed);

    SiteCommissioning& pass_;
    gauge::PortSettings line_;
    gauge::ExchangeTimings timings_;
    gauge::SerialGaugePort port_;
    gauge::ExchangeDriver driver_;
    std::vector<gauge::ShowMessage> messages_;
    bool running_ = false;
};
