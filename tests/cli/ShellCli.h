#pragma once
// Runs livex-cli through the shell (arguments as shell words) and collects its exit status,
// standard output and standard error.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace shellcli {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// `environment`: assignments put before the command ("LIVEX_SOFFICE=/x"). `language`: the
// messages' language (the Russian ones the tests compare with, whatever table.ini names);
// empty: the one table.ini names.
inline RunResult RunCli(const std::string& arguments, const std::string& environment = {},
                        const std::string& language = "RU",
                        const std::string& program = LIVEX_CLI_PATH) {
    const auto errPath = std::filesystem::temp_directory_path() /
                         ("livex-cli-test-" + std::to_string(::getpid()) + ".err");
    const std::string command = environment + " " + program +
                                (language.empty() ? "" : " --lang " + language) + " " + arguments +
                                " 2>" + errPath.string();
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::error_code ignored;
    std::filesystem::remove(errPath, ignored);
    return result;
}

} // namespace shellcli
