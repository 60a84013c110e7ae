#pragma once
// The main window's message boxes and progress window as the gauge commands use them.

#include "gauge/ui/GaugeHost.h"

#include <functional>

class MessageService;
class TProgressForm;

class MainGaugeHost final : public gauge::GaugeHost {
public:
    // `showModal` answers the gauge dialogs; exec() when empty.
    MainGaugeHost(MessageService& messages, TProgressForm& progress,
                  std::function<bool(QDialog&)> showModal);

    void ShowMessage(QWidget* owner, gauge::MessageKind kind, const QString& text) override;
    void ShowProgress(const QString& caption, int maximum) override;
    void SetProgress(int position) override;
    void HideProgress() override;
    bool ShowModal(QDialog& dialog) override;

private:
    MessageService& messages_;
    TProgressForm& progress_;
    std::function<bool(QDialog&)> showModal_;
};
