#pragma once
// What the main window takes from its surroundings, so that tests can supply their own.

#include <QChar>
#include <QLocale>
#include <QStringList>
#include <filesystem>
#include <functional>

class Dialogs;
class MessageService;
class QDialog;

struct AppEnvironment {
    std::filesystem::path programDir;  // table.ini and the data folders are here
    bool userLanguageIsRussian = true; // the user's default language
    QChar decimalSeparator = '.';      // of the user's locale
    QLocale locale = QLocale::c();     // the user's locale, for grouped numbers
    MessageService* messages = nullptr;
    Dialogs* dialogs = nullptr; // file names and the step; the desktop's when none
    std::function<QStringList()> listSerialPorts; // names or device paths
    // Opens a file with the desktop's application for its type; QDesktopServices when empty.
    std::function<bool(const QString&)> openWithDesktop;
    // Opens a web or mailto address as written; QDesktopServices when empty.
    std::function<bool(const QString&)> openAddress;
    // Shows a dialog (a gauge dialog, the About box) modally, true for "ОК"; the dialog's own
    // exec() when empty.
    std::function<bool(QDialog&)> showDialog;
};
