/*
 * Passes what a gauge command shows to the message service and the progress window, both held by
 * reference, so both must outlive this object. A progress run goes ShowProgress, SetProgress,
 * HideProgress; the last also withdraws the permission to cancel that the first gave.
 */
#include "app/MainGaugeHost.h"

#include "app/MessageService.h"
#include "app/ProgressForm.h"
#include "app/RsQt.h"

#include <QDialog>
#include <QProgressBar>

MainGaugeHost::MainGaugeHost(MessageService& messages, TProgressForm& progress,
                             std::function<bool(QDialog&)> showModal)
    : messages_(messages), progress_(progress), showModal_(std::move(showModal)) {}

void MainGaugeHost::ShowMessage(QWidget* owner, gauge::MessageKind kind, const QString& text) {
    using Kind = gauge::MessageKind;
    // There is no default branch, so a kind without a case here shows nothing.
    switch (kind) {
    case Kind::Information:
        messages_.Information(owner, text);
        break;
    case Kind::Error:
        messages_.Error(owner, text);
        break;
    case Kind::Warning:
        messages_.Warning(owner, text);
        break;
    case Kind::Message:
        messages_.Show(owner, MessageService::Kind::Warning, RsQ(rs::Id::MessageCaption), text);
        break;
    case Kind::Plain:
        // The standard message dialog: the program's title as its caption.
        messages_.Show(owner, MessageService::Kind::Information, RsQ(rs::Id::ProgramName), text);
        break;
    }
}

void MainGaugeHost::ShowProgress(const QString& caption, int maximum) {
    progress_.SetCancellable(true); // an exchange can always be stopped
    progress_.Begin(caption, 0, maximum);
}

void MainGaugeHost::SetProgress(int position) {
    // QProgressBar ignores a value outside its range: a position past the maximum leaves the bar
    // where it was.
    progress_.progressBar()->setValue(position);
}

void MainGaugeHost::HideProgress() {
    progress_.SetCancellable(false);
    progress_.hide();
}

bool MainGaugeHost::ShowModal(QDialog& dialog) {
    if (showModal_)
        return showModal_(dialog);
    // Blocks until the dialog closes; a result other than Accepted, such as a rejection, gives
    // false.
    return dialog.exec() == QDialog::Accepted;
}
