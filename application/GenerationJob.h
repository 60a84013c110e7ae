#pragma once
// Computes a calibration table off the user-interface thread; it replaces the table on show
// only when it is complete.

#include "calc/TableGeneration.h"
#include "core/CalibrationTable.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <optional>

class GenerationJob final : public QObject {
    Q_OBJECT
public:
    explicit GenerationJob(QObject* parent = nullptr);
    ~GenerationJob() override;

    bool IsRunning() const { return watcher_.isRunning(); }
    void Start(const Tank& tank, GenerationOptions options);
    // Asks the job to stop and waits for it; no finished() follows.
    void Cancel();
    // The generated table, valid after finished(true).
    CalibrationTable& Result() { return result_; }

signals:
    void progress(int rowsDone);
    // Not completed with an empty `error`: cancelled. An error is the reason the work failed.
    void finished(bool completed, const QString& error);

private:
    struct Outcome {
        std::optional<CalibrationTable> table; // none: cancelled or failed
        QString error;
    };

    QFutureWatcher<Outcome> watcher_;
    QTimer poll_;
    CalibrationTable result_;
    std::atomic<int> rowsDone_{0};
    std::atomic<bool> cancel_{false};
};
