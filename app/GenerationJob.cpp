/*
 * Calculates a table on a pool thread into the job's own copy of the base table. The worker stores
 * its row count and reads cancel_ at each progress call; a timer passes the count on every 50 ms.
 */
#include "GenerationJob.h"

#include <QtConcurrent/QtConcurrent>

GenerationJob::GenerationJob(QObject* parent) : QObject(parent) {
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, [this] { emit progress(rowsDone_.load()); });
    connect(&watcher_, &QFutureWatcher<bool>::finished, this, [this] {
        poll_.stop();
        // A cancelled run reports nothing more, neither progress nor an end.
        if (cancel_.load())
            return;
        emit progress(rowsDone_.load());
        emit finished(watcher_.result());
    });
}

GenerationJob::~GenerationJob() {
    Cancel();
}

void GenerationJob::Start(const Tank& tank, GenerationOptions options,
                          const CalibrationTable& base) {
    Cancel();
    cancel_ = false;
    rowsDone_ = 0;
    result_ = std::make_unique<CalibrationTable>(base);
    options.progress = [this](int done) {
        rowsDone_.store(done);
        return !cancel_.load();
    };
    CalibrationTable* target = result_.get();
    watcher_.setFuture(QtConcurrent::run(
        [tank, options, target] { return GenerateTable(tank, options, *target); }));
    poll_.start();
}

void GenerationJob::Cancel() {
    if (!watcher_.isRunning())
        return;
    cancel_ = true;
    // The worker writes through a raw pointer into result_, so it must end before result_ is
    // replaced or destroyed.
    watcher_.waitForFinished();
    poll_.stop();
}
