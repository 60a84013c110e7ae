#pragma once
// The main window's "Администратор" and "Пользователь": the write dialog dressed for the
// access level, and on "ОК" the access-level exchange over its port and timer. When the
// gauge asks for the access code, the code prompt is shown. The requests of the main
// window are set while the dialog is open and cleared when it is cancelled or the exchange
// is over.

#include "gauge/AccessCodePrompt.h"
#include "gauge/AccessLevelFrames.h"
#include "gauge/AccessMembers.h"
#include "gauge/LinkState.h"
#include "gauge/ui/GaugeHost.h"

#include <QObject>

class TPwdForm;
class TSensorForm;

namespace gauge {

class WriteTableCommand;

class AccessLevelCommand final : public QObject, private AccessCodePrompt {
    Q_OBJECT
public:
    // `line` runs the exchange over the write dialog's port.
    AccessLevelCommand(TSensorForm& form, TPwdForm& pwdForm, GaugeHost& host, LinkState& link,
                       AccessMembers& access, float defaultAccessCode, WriteTableCommand& line,
                       QObject* parent);

    void Execute(AccessLevel level);

private:
    // The dialog's "ОК" while a level is requested.
    void Start();

    std::optional<std::string> AskAccessCode(const std::string& shownText) override;
    void RejectAccessCode(const std::string& warning) override;

    TSensorForm& form_;
    TPwdForm& pwdForm_;
    GaugeHost& host_;
    LinkState& link_;
    AccessMembers& access_;
    float defaultAccessCode_;
    WriteTableCommand& line_;
};

} // namespace gauge
