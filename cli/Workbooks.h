#pragma once
// Workbooks for livex-cli, beside what the application reads and writes through the office
// suite: the options that choose a sheet and columns of measured points, and how the
// commands report what they read and what the office refused.

#include "cli/Options.h"
#include "core/Refusal.h"
#include "fit/WorkbookPoints.h"

#include <optional>
#include <ostream>
#include <string>

// The options --sheet NAME and --columns B,C of a points workbook; nothing (after reporting
// the usage error) when one is wrong.
std::optional<PointsSheetChoice> PointsChoiceOf(const std::string& command, const Options& options);

// "sheet NAME columns B,C" for the output of a command that read points from a workbook.
void PrintPointsSource(const WorkbookPoints& read, std::ostream& out);

// Prints a refusal of the office with the reason behind it, and returns kExitFailure.
int ExitOfficeRefused(const Refusal& refusal);
