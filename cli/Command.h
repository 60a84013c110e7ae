#pragma once
// The commands of livex-cli. Each command lives in its own source file and is listed in
// Commands.cpp.

#include "CalibrationTable.h"

#include <ostream>
#include <span>
#include <string>
#include <vector>

struct CliContext {
    char decimalSeparator = '.'; // of the user's locale
};

struct Command {
    const char* name;
    const char* summary;
    void (*help)(std::ostream& out);
    // Arguments after the command name; returns the exit status.
    int (*run)(const std::vector<std::string>& args, const CliContext& context);
};

std::span<const Command> Commands();

// Exit statuses shared by the commands.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // the input was refused or the output could not be written
constexpr int kExitUsage = 2;   // the command line itself is wrong

const Command& GenerateCommand();
const Command& OpenCommand();
const Command& ReportCommand();
const Command& GaugeCommand();

// Prints the rows as the list view shows them, tab-separated: index, level, volume, K, percent.
void PrintRows(const CalibrationTable& table, std::ostream& out);
