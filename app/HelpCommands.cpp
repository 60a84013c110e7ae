// The help menu: the manual of the interface language, the About box, the maker's web site
// and a message to the maker's support, all handed to the desktop.

#include "ancillary/AboutBox.h"
#include "ancillary/AboutTexts.h"
#include "ancillary/HelpLinks.h"
#include "ancillary/SystemDescription.h"
#include "app/MainForm.h"
#include "app/MessageService.h"
#include "app/RsQt.h"

#include <QDesktopServices>
#include <QUrl>

void TMainForm::ActionHelpExecute() {
    const std::filesystem::path manual = ManualFile(env_.programDir, app_->languageCode());
    const QString path = QString::fromStdString(manual.string());
    // A missing manual is told apart from one that nothing opens: each case has its own message,
    // and both name the file.
    if (!std::filesystem::is_regular_file(manual)) {
        env_.messages->Error(
            this, QString::fromStdString(rs::Format(rs::Id::ManualMissing, {manual.string()})));
        return;
    }
    // A function set in env_ takes the place of the desktop service, and its result decides about
    // the message in the same way.
    const bool opened = env_.openWithDesktop ? env_.openWithDesktop(path)
                                             : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        env_.messages->Error(
            this, QString::fromStdString(rs::Format(rs::Id::NothingOpens, {manual.string()})));
}

void TMainForm::AboutExecute() {
    // The amount of free memory may be unknown; the box then gets an empty second line.
    const auto memory = AvailableMemoryBytes();
    AboutBox_->SetSystemLines(QString::fromStdString(DescribeRunningSystem()),
                              memory ? QString::fromStdString(FreeMemoryLine(
                                           *memory, env_.locale.groupSeparator().toStdString()))
                                     : QString());
    // exec() blocks until the box closes; a showDialog function in env_ replaces it.
    if (env_.showDialog)
        env_.showDialog(*AboutBox_);
    else
        AboutBox_->exec();
}

void TMainForm::ActionHomepageExecute() {
    OpenAddress(QString::fromStdString(app_->settings().homepage()));
}

// SupportMessageAddress makes the stored e-mail into an address that opens the same way as the
// home page.
void TMainForm::ActionEmailExecute() {
    OpenAddress(QString::fromStdString(SupportMessageAddress(app_->settings().supportEmail())));
}

// TolerantMode lets QUrl repair small slips, such as an unencoded space, in an address that comes
// from the settings.
void TMainForm::OpenAddress(const QString& address) {
    const bool opened = env_.openAddress
                            ? env_.openAddress(address)
                            : QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    if (!opened)
        env_.messages->Error(this, QString::fromStdString(
                                       rs::Format(rs::Id::NothingOpens, {address.toStdString()})));
}
