#pragma once
// gauge-sim run as a child process for end-to-end tests: started with its options, its
// pseudo-terminal path read from its first output line, its memory dump read after it ends.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

namespace gauge::test {

class SimulatorProcess {
public:
    explicit SimulatorProcess(QStringList arguments) {
        dumpPath_ = dir_.filePath("dump.txt");
        arguments << "--dump" << dumpPath_;
        process_.start(QStringLiteral(LIVEX_BIN_DIR "/gauge-sim"), arguments);
        if (process_.waitForStarted(10000) && process_.waitForReadyRead(10000)) {
            portPath_ = QString::fromUtf8(process_.readLine()).trimmed();
        }
    }

    ~SimulatorProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    const QString& PortPath() const { return portPath_; }

    // What the simulator wrote on standard error (its log with --verbose); whole once it has
    // ended.
    QString ErrorOutput() { return QString::fromUtf8(process_.readAllStandardError()); }

    // Ends the simulator and returns its memory dump, one entry per line keyed by its
    // first word.
    std::map<QString, QString> StopAndDump() {
        process_.terminate();
        process_.waitForFinished(10000);
        std::map<QString, QString> lines;
        QFile file(dumpPath_);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
                const auto space = line.indexOf(' ');
                const QString key = line.left(space < 0 ? line.size() : space);
                const QString value = space < 0 ? QString() : line.mid(space + 1);
                lines[key == "parameter" ? key + " " + value.section(' ', 0, 0) : key] =
                    key == "parameter" ? value.section(' ', 1) : value;
            }
        }
        return lines;
    }

private:
    QTemporaryDir dir_;
    QString dumpPath_;
    QProcess process_;
    QString portPath_;
};

} // namespace gauge::test
