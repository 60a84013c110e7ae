#include "gauge/ui/AccessLevelCommand.h"

#include "core/Rs.h"
#include "gauge/AccessCode.h"
#include "gauge/AccessLevelExchange.h"
#include "gauge/ui/PwdForm.h"
#include "gauge/ui/SensorForm.h"
#include "gauge/ui/WriteTableCommand.h"

#include <QLineEdit>

namespace gauge {

AccessLevelCommand::AccessLevelCommand(TSensorForm& form, TPwdForm& pwdForm, GaugeHost& host,
                                       LinkState& link, AccessMembers& access,
                                       float defaultAccessCode, WriteTableCommand& line,
                                       QObject* parent)
    : QObject(parent), form_(form), pwdForm_(pwdForm), host_(host), link_(link), access_(access),
      defaultAccessCode_(defaultAccessCode), line_(line) {
    connect(&form_, &TSensorForm::startRequested, this, &AccessLevelCommand::Start);
}

void AccessLevelCommand::Execute(AccessLevel level) {
    if (line_.IsRunning())
        return; // the port and timer are the write dialog's, busy with another exchange
    (level == AccessLevel::Administrator ? access_.adminRequested : access_.userRequested) = true;
    form_.DressForAccessLevel(
        level, QString::fromStdString(FormatAccessCode(access_.accessCode, defaultAccessCode_)));
    if (!host_.ShowModal(form_))
        access_.ClearRequests();
    form_.RestoreFromAccessLevel();
}

void AccessLevelCommand::Start() {
    if (!access_.AnyRequested())
        return;
    if (access_.adminRequested) {
        // A code typed over the one shown is the code sent; a text that is no number
        // leaves the code as it was.
        std::string typed = form_.EnteredAccessCode().toStdString();
        ParseAccessCode(typed, access_.accessCode, defaultAccessCode_);
    }
    if (!line_.RunOnDialogLine(std::make_unique<AccessLevelExchange>(
            access_, defaultAccessCode_, form_.ChosenAddress(), link_,
            static_cast<AccessCodePrompt&>(*this), line_.Timings())))
        access_.ClearRequests(); // so that the next "ОК" of the dialog writes a table
}

std::optional<std::string> AccessLevelCommand::AskAccessCode(const std::string& shownText) {
    pwdForm_.setWindowTitle(QString::fromStdString(rs::Text(rs::Id::PasswordCaption)));
    pwdForm_.AccessCodeField()->setText(QString::fromStdString(shownText));
    const bool entered = host_.ShowModal(pwdForm_);
    std::string text = pwdForm_.AccessCodeField()->text().toStdString();
    pwdForm_.AccessCodeField()->clear(); // the code does not stay in the prompt
    if (!entered)
        return std::nullopt;
    return text;
}

void AccessLevelCommand::RejectAccessCode(const std::string& warning) {
    host_.HideProgress();
    host_.ShowMessage(&form_, MessageKind::Warning, QString::fromStdString(warning));
}

} // namespace gauge
