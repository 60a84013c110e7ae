/*
 * Runs GenerateTable on a pool thread and reports back through signals. The worker touches just
 * two atomics, storing the row count and reading the cancel flag, while a 50 ms timer turns the
 * count into progress signals. When the watcher reports the end, the outcome is unpacked into
 * result_ before finished is emitted.
 */
#include "application/GenerationJob.h"

#include <QtConcurrent/QtConcurrent>

GenerationJob::GenerationJob(QObject* parent) : QObject(parent) {
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, [this] { emit progress(rowsDone_.load()); });
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] {
        poll_.stop();
        if (cancel_.load())
            return;
        // The timer may have missed the last rows, so the final count is sent once more.
        emit progress(rowsDone_.load());
        Outcome outcome = watcher_.result();
        const bool completed = outcome.table.has_value();
        result_ = completed ? std::move(*outcome.table) : CalibrationTable();
        emit finished(completed, outcome.error);
    });
}

// The worker's progress callback holds this, so the job must end before the members go.
GenerationJob::~GenerationJob() {
    Cancel();
}

void GenerationJob::Start(const Tank& tank, GenerationOptions options) {
    Cancel();
    // Reset after Cancel has waited, since the earlier worker reads the same flag.
    cancel_ = false;
    rowsDone_ = 0;
    options.progress = [this](int done) {
        rowsDone_.store(done);
        return !cancel_.load();
    };
    // An exception must not leave the worker thread: it is brought back as the outcome.
    watcher_.setFuture(QtConcurrent::run([tank, options] {
        try {
            return Outcome{GenerateTable(tank, options), {}};
        } catch (const std::exception& error) {
            return Outcome{std::nullopt, QString::fromStdString(error.what())};
        }
    }));
    poll_.start();
}

void GenerationJob::Cancel() {
    if (!watcher_.isRunning())
        return;
    cancel_ = true;
    watcher_.waitForFinished();
    poll_.stop();
}
