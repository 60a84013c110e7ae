#pragma once
// Long work of a command (a transfer to or from the office suite) run on a worker thread
// while the windows stay alive: the command waits in a local event loop, in which the
// windows repaint and a close request is taken, but no user input starts another command.
// The progress window follows the worker through queued calls.

#include "app/ProgressForm.h"
#include "files/FileProgress.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <utility>

// The progress window as a worker drives it. Only changes of at least one percent are passed
// on, so a table of many rows does not flood the window with updates.
class CrossThreadProgress final : public FileProgress {
public:
    explicit CrossThreadProgress(TProgressForm& form) : form_(&form) {}
    ~CrossThreadProgress() override { Hide(); }

    void Show(const std::string& caption, int maximum) override;
    void SetPosition(int position) override;
    void Hide() override;

private:
    QPointer<TProgressForm> form_;
    std::atomic<int> maximum_{0};
    std::atomic<int> shownPercent_{-1};
};

// Runs `work` on a worker thread and returns its result once it is done.
template <class Work>
auto RunInBackground(Work&& work) -> decltype(work()) {
    using Result = decltype(work());
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(std::forward<Work>(work)));
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return watcher.future().takeResult();
}
