// Entry point: creates the application and the main window, and runs the message loop.

#include "app/MainForm.h"
#include "app/MessageService.h"
#include "app/RsQt.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QSerialPortInfo>
#include <exception>

namespace {

// Lists full system locations, such as /dev/ttyUSB0 on Linux, rather than short port names. main
// passes the function itself, so a call lists the ports present at that moment.
QStringList ListSerialPorts() {
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.systemLocation();
    return names;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setApplicationName("livex");
    application.setWindowIcon(QIcon(":/icons/livex.png"));
    // Declared outside the try block so that both handlers can still show a message once the main
    // window has been destroyed.
    QtMessageService messages;
    try {
        const QLocale locale = QLocale::system();
        AppEnvironment environment;
        environment.programDir = QCoreApplication::applicationDirPath().toStdString();
        environment.userLanguageIsRussian = locale.language() == QLocale::Russian;
        environment.decimalSeparator = locale.decimalPoint().at(0);
        environment.locale = locale;
        environment.messages = &messages;
        environment.listSerialPorts = ListSerialPorts;
        TMainForm mainForm(environment);
        // Without a restored placement the window is centred: on a 1920 by 1040 area at the
        // origin, an 800 by 600 window goes to (959, 519) - (399, 299) = (560, 220).
        if (!mainForm.placementRestored())
            mainForm.move(mainForm.screen()->availableGeometry().center() -
                          mainForm.rect().center());
        mainForm.show();
        return application.exec();
    } catch (const std::exception& error) {
        messages.Error(nullptr, QString::fromStdString(error.what()));
    } catch (...) {
        messages.Error(nullptr, QString());
    }
    // Reached only through a handler; a normal end returns the event loop's code above.
    return 1;
}
