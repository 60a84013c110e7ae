#pragma once
// The main window's transfers to and from the office suite: run on a worker while the
// window is busy (see BackgroundWork.h).

#include "app/BackgroundWork.h"
#include "app/MainForm.h"

template <class Work>
auto TMainForm::RunOfficeTransfer(Work&& work) -> decltype(work()) {
    SetBusy(true);
    officeTransferRunning_ = true;
    auto result = RunInBackground(std::forward<Work>(work));
    officeTransferRunning_ = false;
    SetBusy(false);
    return result;
}
