#pragma once
// gauge-sim as a child process driven through its standard input: commands such as
// "poke ADDRESS BYTE" between exchanges, and its memory read with "dump".

#include <QProcess>
#include <QStringList>
#include <map>

namespace gauge::test {

class SimulatorConsole {
public:
    explicit SimulatorConsole(const QStringList& arguments) {
        process_.start(QStringLiteral(LIVEX_BIN_DIR "/gauge-sim"), arguments);
        portPath_ = ReadLine();
    }

    ~SimulatorConsole() {
        process_.write("quit\n");
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    const QString& PortPath() const { return portPath_; }

    // Sends a command and returns the first line of its answer.
    QString Command(const QString& line) {
        process_.write((line + "\n").toUtf8());
        return ReadLine();
    }

    // The memory dump, one entry per line keyed by its first word.
    std::map<QString, QString> Dump() {
        std::map<QString, QString> lines;
        for (QString line = Command("dump"); line != "end" && !line.isEmpty(); line = ReadLine()) {
            const auto space = line.indexOf(' ');
            lines[line.left(space < 0 ? line.size() : space)] =
                space < 0 ? QString() : line.mid(space + 1);
        }
        return lines;
    }

private:
    QString ReadLine() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(10000)) {
                return {};
            }
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QProcess process_;
    QString portPath_;
};

} // namespace gauge::test
