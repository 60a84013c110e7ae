#pragma once
// What the gauge commands need from the main window: its message boxes, its progress
// window, and showing a dialog modally. The main window implements it; tests record it.

#include "gauge/ExchangeActions.h"

#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace gauge {

// How a write or read of a table ended, for the record of the gauge's tank: the gauge, whether
// it went well (for a write with the check after it: whether the check passed; none for a
// write that went well without a check) and the closing message the user was shown.
struct GaugeOutcome {
    int address = 0;
    QString port;
    std::optional<bool> succeeded;
    QString message;
};

class GaugeHost {
public:
    virtual ~GaugeHost() = default;
    // A message box owned by `owner`, with the caption and icon of `kind`.
    virtual void ShowMessage(QWidget* owner, MessageKind kind, const QString& text) = 0;
    virtual void ShowProgress(const QString& caption, int maximum) = 0;
    virtual void SetProgress(int position) = 0;
    virtual void HideProgress() = 0;
    // True when the dialog closed with "ОК".
    virtual bool ShowModal(QDialog& dialog) = 0;
};

} // namespace gauge
