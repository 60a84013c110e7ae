/*
 * Turns the sheet and column options into a choice of measured points, and prints where points
 * came from and why the office refused.
 */
#include "cli/Workbooks.h"

#include "cli/Command.h"
#include "fit/WorkbookPoints.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

std::optional<PointsSheetChoice> PointsChoiceOf(const std::string& command,
                                                const Options& options) {
    // An option that is not given leaves its fields at their defaults.
    PointsSheetChoice choice;
    if (options.Has("--sheet"))
        choice.sheet = options.Get("--sheet");
    if (options.Has("--columns")) {
        const auto columns = ParseColumnPair(options.Get("--columns"));
        if (!columns) {
            // Only the message is used here; the caller sees the empty result and must return the
            // exit status itself.
            UsageError(command, "--columns takes two column letters, level first: B,C");
            return std::nullopt;
        }
        choice.levelColumn = columns->first;
        choice.volumeColumn = columns->second;
    }
    return choice;
}

void PrintPointsSource(const WorkbookPoints& read, std::ostream& out) {
    // Without a sheet name nothing is printed.
    if (read.sheet.empty())
        return;
    out << "sheet\t" << read.sheet << "\tcolumns\t" << ColumnName(read.levelColumn) << ','
        << ColumnName(read.volumeColumn) << "\n";
}

int ExitOfficeRefused(const Refusal& refusal) {
    // The office's words once: a message that already holds them is not repeated.
    if (!refusal.reason.empty() && refusal.message.find(refusal.reason) == std::string::npos)
        std::cerr << "livex-cli: " << refusal.reason << "\n";
    return ExitRefused(refusal.message);
}
