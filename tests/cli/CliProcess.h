#pragma once
// Runs livex-cli as a child process and collects what it prints.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <ostream>

// Failures show the texts, not the bytes of the string objects.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace clitest {

struct RunResult {
    int status = -1;
    QString out;
    QString err;
};

// The messages are the Russian ones the tests compare with, whatever table.ini names.
// `accessCode` set: the code is passed in LIVEX_ACCESS_CODE; otherwise that variable is
// removed, so a developer's own setting cannot leak into a test. `program`: a copy of
// livex-cli placed elsewhere (beside settings of its own).
inline RunResult RunCli(const QStringList& arguments, const QString& accessCode = {},
                        const QString& program = LIVEX_CLI_PATH) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("LIVEX_ACCESS_CODE");
    if (!accessCode.isNull())
        environment.insert("LIVEX_ACCESS_CODE", accessCode);
    process.setProcessEnvironment(environment);
    process.start(program, QStringList{"--lang", "RU"} + arguments);
    RunResult result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace clitest
