/*
 * Makes a private PostgreSQL server the first time a database is asked for and gives every request
 * a new database on it. FreshDatabase builds the one Server, whose constructor prepares the
 * folder, runs initdb and waits for pg_ctl to start the server. It then creates a numbered
 * database through psql and returns its Location. The server lives in theServer until the
 * GoogleTest environment resets it after the last test. A setup step that fails ends the whole
 * program through Fail.
 */
#include "tests/common/PostgresServer.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace pgtest {

namespace {

// std::exit still destroys static objects, so a server already held by theServer is stopped even
// when a later step fails.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "PostgreSQL for the tests: %s\n", what.c_str());
    std::exit(3);
}

// initdb and pg_ctl from the search path, else from Debian's versioned folder.
QString ServerProgram(const QString& name) {
    if (QString found = QStandardPaths::findExecutable(name); !found.isEmpty())
        return found;
    QDir versions("/usr/lib/postgresql");
    const QStringList numbers = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Walks the sorted names from the end: with folders 15 and 16, the program in 16 is tried
    // first.
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        const QString candidate = versions.filePath(*it + "/bin/" + name);
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    Fail(name.toStdString() + " not found (install the Debian package postgresql)");
}

class Server {
public:
    // The short path matters because the server's socket lies in this folder, and a Unix socket
    // path may hold only about a hundred characters.
    Server() : folder_("/tmp/livex-pg-XXXXXX") {
        if (!folder_.isValid())
            Fail("no scratch folder");
        folder_.setAutoRemove(true);
        // The folder must change hands before initdb runs, since nobody has to create the data
        // folder inside it. Without root, asUser_ stays empty and the server runs as the current
        // user.
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody)
                Fail("no unprivileged user \"nobody\" to run the server as");
            if (chown(folder_.path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) !=
                0)
                Fail("cannot hand the scratch folder to nobody");
            asUser_ = {"runuser", "-u", "nobody", "--"};
        }
        // Mode 0711: other users may pass through the folder to reach the socket but cannot list
        // it.
        std::filesystem::permissions(folder_.path().toStdString(),
                                     std::filesystem::perms::owner_all |
                                         std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_exec);
        Run(ServerProgram("initdb"), {"-D", DataDir(), "-U", "livex", "-A", "trust", "-E", "UTF8",
                                      "--no-sync", "--locale=C"});
        // The port only becomes part of the socket's file name here, so a system server on 5432
        // does not clash. Because of -w, the call returns once the server takes connections, or
        // fails after 60 seconds.
        Run(ServerProgram("pg_ctl"),
            {"-D", DataDir(), "-l", folder_.filePath("server.log"), "-w", "-t", "60", "-o",
             "-k " + folder_.path() + " -c listen_addresses='' -p 5432 -c fsync=off", "start"});
        started_ = true;
    }

    // Runs before folder_ is destroyed, so the server has been told to stop before its files are
    // removed. An immediate stop skips the shutdown checkpoint, which is no loss for data about to
    // be deleted.
    ~Server() {
        if (started_)
            RunQuietly(ServerProgram("pg_ctl"), {"-D", DataDir(), "-m", "immediate", "-w", "stop"});
    }

    registry::Location Place(const std::string& database) const {
        registry::Location place;
        place.kind = registry::Location::Kind::PostgreSQL;
        place.host = folder_.path().toStdString();
        place.port = 5432;
        place.user = "livex";
        place.database = database;
        return place;
    }

    // The name goes into the SQL unquoted, so it must be a plain lower-case identifier. psql
    // connects to the postgres database, because CREATE DATABASE needs an existing one to be sent
    // from.
    void CreateDatabase(const std::string& name) {
        Run("psql",
            {"-h", folder_.path(), "-p", "5432", "-U", "livex", "-d", "postgres", "-q", "-c",
             QString::fromStdString("CREATE DATABASE " + name)},
            false);
    }

private:
    QString DataDir() const { return folder_.filePath("data"); }

    // Returns the exit code, or -1 when the program does not start, crashes or runs over two
    // minutes. With asUser_ filled, the command started is runuser and the program becomes one of
    // its arguments.
    int RunQuietly(const QString& program, const QStringList& arguments, bool asServerUser = true,
                   QString* output = nullptr) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList command = asServerUser ? asUser_ : QStringList();
        command << program << arguments;
        process.start(command.front(), command.mid(1));
        if (!process.waitForFinished(120000))
            return -1;
        if (output)
            *output = QString::fromLocal8Bit(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    void Run(const QString& program, const QStringList& arguments, bool asServerUser = true) {
        QString output;
        if (RunQuietly(program, arguments, asServerUser, &output) != 0)
            Fail((program + " " + arguments.join(' ') + " failed:\n" + output).toStdString());
    }

    QTemporaryDir folder_;
    QStringList asUser_;
    bool started_ = false;
};

std::unique_ptr<Server> theServer;

// Stops the server once every test has run, while Qt and the program are still whole.
class StopServer : public ::testing::Environment {
public:
    void TearDown() override { theServer.reset(); }
};

// GoogleTest owns the environment and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const stopServer =
    ::testing::AddGlobalTestEnvironment(new StopServer);

} // namespace

registry::Location FreshDatabase() {
    if (!theServer)
        theServer = std::make_unique<Server>();
    // Counts up for the whole run, giving registry_test_1, registry_test_2 and so on, so no two
    // calls share a database.
    static int made = 0;
    const std::string name = "registry_test_" + std::to_string(++made);
    theServer->CreateDatabase(name);
    return theServer->Place(name);
}

} // namespace pgtest
