#pragma once
// The application object the window tests share. It is never destroyed: the pointing device
// a synthetic mouse event creates must not outlive it at exit.

#include <QApplication>

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "reports_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
