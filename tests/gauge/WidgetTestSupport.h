#pragma once
// What the write dialog and command tests share: a host that records messages and
// progress and answers the write dialog as prepared. The application object comes from the
// test program's main.

#include "gauge/ui/GaugeHost.h"
#include "gauge/ui/SensorForm.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <functional>
#include <vector>

namespace gauge::test {

// Chooses in the write dialog as the user does, then presses "ОК".
struct DialogAnswer {
    int typeIndex = 0;
    QString address = "1";
    QString port;
    QString stopBits = "1";

    bool operator()(QDialog& dialog) const {
        dialog.findChild<QComboBox*>("TypeCombo")->setCurrentIndex(typeIndex);
        auto* addresses = dialog.findChild<QComboBox*>("AddrCombo");
        addresses->setCurrentIndex(addresses->findText(address));
        dialog.findChild<QComboBox*>("ComPortSelect")->setEditText(port);
        auto* stops = dialog.findChild<QComboBox*>("ComStopSelect");
        stops->setCurrentIndex(stops->findText(stopBits));
        dialog.findChild<QPushButton*>("Button1")->click();
        return dialog.result() == QDialog::Accepted;
    }
};

class RecordingHost final : public GaugeHost {
public:
    struct Message {
        QWidget* owner;
        MessageKind kind;
        QString text;
    };

    void ShowMessage(QWidget* owner, MessageKind kind, const QString& text) override {
        messages.push_back({owner, kind, text});
    }
    void ShowProgress(const QString& caption, int maximum) override {
        progressCaption = caption;
        progressMaximum = maximum;
        progressVisible = true;
    }
    void SetProgress(int position) override { lastProgress = position; }
    void HideProgress() override { progressVisible = false; }
    bool ShowModal(QDialog& dialog) override {
        ++dialogsShown;
        return answer ? answer(dialog) : false;
    }

    std::vector<Message> messages;
    std::function<bool(QDialog&)> answer; // nothing: the dialog is cancelled
    int dialogsShown = 0;
    QString progressCaption;
    int progressMaximum = -1;
    int lastProgress = -1;
    bool progressVisible = false;
};

} // namespace gauge::test
