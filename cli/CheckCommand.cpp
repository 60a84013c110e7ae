// livex-cli check: a table file against measured points, each deviation passed or failed
// against a tolerance; the exit status says whether every point passed.

#include "application/Application.h"
#include "cli/Command.h"
#include "cli/JsonOutput.h"
#include "cli/Workbooks.h"
#include "core/NumberText.h"
#include "fit/AcceptanceCheck.h"
#include "platform/Settings.h"

#include <iostream>

namespace {

// The defaults named in this text (0.3%, 0 and 1) are written again as fallbacks in Run, so change
// them in both places. The column descriptions likewise have to follow what Run prints.
void Help(std::ostream& out) {
    out << "livex-cli check TABLE POINTS [--tolerance T] [--offset MM] [--step S]\n"
           "                     [--from-row N] [--sheet NAME] [--columns B,C]\n"
           "                     [--units LEVEL,VOLUME] [--points-units LEVEL,VOLUME] [--json]\n"
           "\n"
           "  TABLE              a text table file or a workbook, opened as open does\n"
           "  POINTS             a text file or workbook of measured points (see fit --help)\n"
           "  --from-row N       the TABLE workbook's points start on row N (see open --help)\n"
           "  --sheet NAME       the sheet of the POINTS workbook (default: the first)\n"
           "  --columns B,C      its columns of level and volume (see fit --help)\n"
           "  --tolerance T      the deviation allowed at each point: a percentage of the\n"
           "                     point's volume (\"0.3%\", the default) or litres (\"5L\")\n"
           "  --offset MM        the gauge's zero above the tank's bottom: added to each point's\n"
           "                     level, since the table counts from the bottom (default 0; fit\n"
           "                     reports it as offset)\n"
           "  --step S           step the table is opened at, whole mm (default 1)\n"
           "  --units LEVEL,VOLUME  the units of the levels and volumes of both files (default\n"
           "                     mm,m3), e.g. cm,L: read into mm and m3 (see open --help); what\n"
           "                     is printed is in mm, m3 and litres\n"
           "  --points-units LEVEL,VOLUME  the units of the POINTS file alone, where they differ\n"
           "                     from the table's (a lab's points against this program's table)\n"
           "\n"
           "Prints every point switched on: level, measured volume, the table's volume there\n"
           "(linear between rows), the deviation (table - measured) in litres and in %, the\n"
           "deviation allowed in litres, pass, FAIL or \"outside\" (a level beyond the table,\n"
           "failed), then what the allowance is made of: the tolerance at the point, half a unit\n"
           "of the last decimal the table keeps its volumes to (a text table file keeps litres),\n"
           "and the most a straight line between the rows around the level can miss the tank's\n"
           "curve (from the table's own curvature; 0 on a row). Exit status 0 when every point\n"
           "passes, 1 when one fails or a file cannot be read.\n"
           "\n"
           "--json prints one JSON object instead: points [{point, level, volume, table,\n"
           "deviation_litres, deviation_percent (null outside the table or at zero volume),\n"
           "allowed_litres, tolerance_litres, rounding_litres, interpolation_litres, result:\n"
           "pass, fail or outside}], failed, checked, volume_decimals, passed, and sheet and\n"
           "columns for a workbook of points. Exit statuses are the same.\n";
}

// Checks the whole command line before it opens either file, so usage errors end with kExitUsage
// and no file read. After that, kExitFailure stands both for a file that could not be read and for
// a point that failed; only the output tells the two apart.
int Run(const std::vector<std::string>& args, const CliContext& context) {
    if (WantsHelp(args)) {
        Help(std::cout);
        return kExitOk;
    }
    // Both files are positional and must precede the options: "check t.txt --json" is refused
    // here, since --json stands where the points file belongs. The size test comes first because
    // the others index args[0] and args[1].
    if (args.size() < 2 || args[0].rfind("-", 0) == 0 || args[1].rfind("-", 0) == 0)
        return UsageError("check", "the table file and the points file come first");
    std::string error;
    auto options = Options::Parse({args.begin() + 2, args.end()},
                                  {"--tolerance",
                                   "--offset",
                                   "--step",
                                   "--from-row",
                                   "--sheet",
                                   "--columns",
                                   "--units",
                                   "--points-units",
                                   {"--json", CommandOption::Kind::Switch}},
                                  error);
    if (!options)
        return UsageError("check", error);
    // Taken out now because the options are moved into `tableArgs` further down; whatever is
    // needed from them here must be read before that move.
    const bool json = options->Has("--json");
    // The fallback text goes through the same parser as a typed value, so the default tolerance
    // takes no separate path.
    const auto tolerance = ParseTolerance(options->Get("--tolerance", "0.3%"));
    if (!tolerance)
        return UsageError("check", "--tolerance takes a percentage (0.3%) or litres (5L)");
    const auto offset = numtext::ParseAnySeparator(options->Get("--offset", "0"));
    if (!offset)
        return UsageError("check", "--offset takes a number of mm");
    const auto step = numtext::ParseInt(options->Get("--step", "1"));
    if (!step || *step < 1)
        return UsageError("check", "--step takes a whole number of at least 1");

    const auto choice = PointsChoiceOf("check", *options);
    const auto fileUnits = FileUnitsOf("check", *options);
    // The table's units are the fallback for the points: with "--units cm,L" alone both files are
    // read in cm and litres, and --points-units overrides that for the points only. When --units
    // is wrong this stays empty without a second call, so only one error is reported, and testing
    // `pointsUnits` below also guarantees that `fileUnits` holds a value.
    const auto pointsUnits =
        fileUnits ? FileUnitsOf("check", *options, "--points-units", *fileUnits) : std::nullopt;
    if (!choice || !pointsUnits)
        return kExitUsage;
    // `options` is moved from here on. TakeFromRow therefore looks for --from-row in the copy held
    // by `tableArgs`.
    TableFileArgs tableArgs{args[0], *step, std::move(*options)};
    tableArgs.units = *fileUnits;
    if (!TakeFromRow("check", tableArgs))
        return kExitUsage;

    CalibrationTable table;
    if (!LoadTableFile(tableArgs, context, Settings::kDefaultKPrecision, table))
        return kExitFailure;
    const auto read = context.app->LoadMeasuredPoints(args[1], *choice, *pointsUnits);
    if (!read)
        return ExitOfficeRefused(read.error());
    // A reference into `read`, which has to stay alive until the last row is printed, since the
    // results refer to the points by index.
    const std::vector<MeasuredPoint>& points = read->points;
    // The check below is given no table, so the table must be handed to the application first. The
    // local `table` is moved from and must not be used afterwards.
    context.app->ShowOpenedTable(std::move(table));
    const TableAcceptance acceptance =
        context.app->CheckTableAgainstMeasurements(points, *tolerance, double(*offset));
    // JSON output returns before any of the text is written, so standard output holds the one
    // object alone. The exit status follows the same rule as the text output.
    if (json) {
        QJsonObject object = CheckJson(acceptance, points);
        AddPointsSource(object, *read);
        PrintJson(object, std::cout);
        return acceptance.Passed() ? kExitOk : kExitFailure;
    }
    PrintPointsSource(*read, std::cout);

    const char sep = context.decimalSeparator;
    const auto number = [sep](double value, int decimals) {
        return numtext::FormatFixed(value, decimals, sep);
    };
    // Eleven columns. Each row below writes three, then five in one of two branches, then three
    // more; a new column needs a place here and in both branches.
    std::cout << "point\tlevel\tvolume\ttable\tdeviation_litres\tdeviation_percent\t"
                 "allowed_litres\tresult\ttolerance_litres\trounding_litres\t"
                 "interpolation_litres\n";
    // `c.point` counts from zero in the list of points as read, not in the list of results. Points
    // left out of the check therefore leave gaps in the printed numbers: indices 0 and 2 print as
    // 1 and 3.
    for (const PointCheck& c : acceptance.points) {
        const MeasuredPoint& p = points[c.point];
        std::cout << c.point + 1 << '\t' << numtext::FormatGeneral(p.level, sep) << '\t'
                  << numtext::FormatGeneral(p.volume, sep) << '\t';
        // No table volume means the level lies beyond the table. Three dashes then stand for the
        // table volume and both deviations, which keeps the allowance and the result in their
        // usual columns. Inside the table the percentage can still be missing on its own, and
        // prints as a single dash. Four decimals of a cubic metre show the volume to 0.1 litre,
        // while the deviation is printed to 0.01 litre.
        if (c.tableVolume) {
            std::cout << number(*c.tableVolume, 4) << '\t' << number(c.deviationLitres, 2) << '\t'
                      << (c.deviationPercent ? number(*c.deviationPercent, 3) : "-") << '\t'
                      << number(c.allowedLitres, 2) << '\t' << (c.passed ? "pass" : "FAIL");
        } else {
            std::cout << "-\t-\t-\t" << number(c.allowedLitres, 2) << "\toutside";
        }
        std::cout << '\t' << number(c.toleranceLitres, 3) << '\t' << number(c.roundingLitres, 4)
                  << '\t' << number(c.interpolationLitres, 4) << "\n";
    }
    // The total is the number of points checked, which can be smaller than the number read from
    // the file.
    std::cout << "failed\t" << acceptance.failed << "\tof\t" << acceptance.points.size() << "\n";
    return acceptance.Passed() ? kExitOk : kExitFailure;
}

} // namespace

const Command& CheckCommand() {
    static const Command command = {
        "check", "check a table file against measured points within a tolerance", Help, Run};
    return command;
}
