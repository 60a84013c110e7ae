#pragma once
// What the gauge commands need from the main window: its message boxes, its progress
// window, and showing a dialog modally. The main window implements it; tests record it.

#include "gauge/ExchangeActions.h"

#include <QString>

class QDialog;
class QWidget;

namespace gauge {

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
