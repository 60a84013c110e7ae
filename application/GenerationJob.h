#pragma once
// Computes a calibration table off the user-interface thread. The rows are generated into
// a copy of the table, which replaces the table on show only when it is complete.

#include "calc/TableGeneration.h"
#include "core/CalibrationTable.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

class GenerationJob final : public QObject {
    Q_OBJECT
public:
    explicit GenerationJob(QObject* parent = nullptr);
    ~GenerationJob() override;

    bool IsRunning() const { return watcher_.isRunning(); }
    // Starts generating from `base` (whose volumes beyond the new rows are kept).
    void Start(const Tank& tank, GenerationOptions options, const CalibrationTable& base);
    // Asks the job to stop and waits for it; no finished() follows.
    void Cancel();
    // The generated table, valid after finished(true).
    CalibrationTable& Result() { return *result_; }

signals:
    void progress(int rowsDone);
    // Not completed with an empty `error`: cancelled. An error is the reason the work failed.
    void finished(bool completed, const QString& error);

private:
    struct Outcome {
        bool completed = false;
        QString error;
    };

    QFutureWatcher<Outcome> watcher_;
    QTimer poll_;
    std::unique_ptr<CalibrationTable> result_;
    std::atomic<int> rowsDone_{0};
    std::atomic<bool> cancel_{false};
};
