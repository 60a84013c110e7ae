// livex-cli fit: the geometry of a tank type fitted to measured points (or every type
// ranked), with uncertainties and residuals; optionally the table of the fitted tank.

#include "application/Application.h"
#include "calc/TankKind.h"
#include "cli/Command.h"
#include "cli/Generation.h"
#include "cli/JsonOutput.h"
#include "cli/Options.h"
#include "cli/Workbooks.h"
#include "core/NumberText.h"
#include "fit/FitVerdict.h"
#include "fit/FittedTank.h"
#include "fit/GeometryFit.h"
#include "fit/TableUncertainty.h"

#include <QJsonArray>
#include <algorithm>
#include <iostream>
#include <map>

namespace {

// Writes the help to the stream it is given. The head options' text is spliced in from
// kHeadOptionsHelp, so it sits outside this literal. The defaults told here for --vessels (1) and
// --step (10) are repeated as fallback texts in Run, so a change to one needs the same change in
// the other.
void Help(std::ostream& out) {
    out << "livex-cli fit POINTS (--type CODE | --all-types) [--fix NAME=VALUE ...]\n"
           "                [--free NAMES] [--vessels N] [-o FILE [--step S] [--correct]]\n"
           "                [--sheet NAME] [--columns B,C] [--accuracy A]\n"
           "                [--units LEVEL,VOLUME] [--json]\n"
           "\n"
           "  POINTS             measured points: a text file, one per line: level (mm) and\n"
           "                     volume (m3), separated by a tab, a semicolon or spaces, with a\n"
           "                     decimal comma or point; heading lines are skipped, and a text\n"
           "                     table file gives its rows; or a workbook (.xls, .xlsx, .ods):\n"
           "                     its first sheet, the two columns that hold numbers (a sheet\n"
           "                     with numbers in more columns is refused: name them)\n"
           "  --sheet NAME       the workbook's sheet to read instead of the first\n"
           "  --columns B,C      the workbook's columns of level and volume\n"
           "  --units LEVEL,VOLUME  the units of the points' levels and volumes (default mm,m3):\n"
           "                     mm, cm, m, in, ft and m3, L, usgal, impgal, bbl, e.g. cm,L;\n"
           "                     read into mm and m3, and the fit is told in those\n"
           "  --type CODE        geometry code 0..30 of the tank type to fit\n"
           "  --all-types        fit every type and rank them, the best first (by the Bayesian\n"
           "                     information criterion); the best is shown in full\n"
           "  --fix NAME=VALUE   hold a value instead of fitting it (repeat for more): H, L, L1\n"
           "                     (W for code 5) in mm, tilt in degrees, offset in mm (the\n"
           "                     gauge's zero above the bottom), dead in m3 (volume in the tank\n"
           "                     before the metered points)\n"
           "  --free NAMES       fit these too, comma-separated: tilt, offset, dead (held at 0\n"
           "                     otherwise); H, L and L1/W are fitted unless fixed\n"
           "  --vessels N        communicating vessels (default 1)\n"
        << kHeadOptionsHelp
        << "  --accuracy A       the accuracy of one point: a percentage of its volume "
           "(\"0.05%\")\n"
           "                     or litres (\"2L\"); by default estimated from the points\n"
           "                     themselves (their scatter about a smooth curve through five\n"
           "                     neighbours)\n"
           "  -o FILE            write the table of the fitted tank, as generate -o does; its\n"
           "                     levels count from the tank's bottom (a point's level + offset)\n"
           "  --step S           step of that table, whole mm (default 10)\n"
           "  --correct          correct that table by the residuals: a smooth monotone curve\n"
           "                     (PCHIP) through them, back to zero beyond the first and last\n"
           "                     point, outliers left out; the table passes through the\n"
           "                     measurements and never falls\n"
           "\n"
           "Prints each value: value, standard uncertainty and its state: fitted, held, limit (at\n"
           "a bound of the type; the uncertainty says how far beyond it the points would allow\n"
           "it) or not-determined (the points leave it without a usable uncertainty: \"-\"; hold\n"
           "it with --fix if it is known). Then the full volume, the RMS, largest residual and\n"
           "standard error in litres, then every point: level, measured volume, the fitted\n"
           "volume, the residual (measured - fitted) in litres and in % of the measured volume,\n"
           "and \"outlier\" for a point more than three standard errors off.\n"
           "The lack-of-fit verdict comes after the standard error: accuracy_litres (the\n"
           "accuracy of one point, stated or estimated), sign_runs (runs of one residual sign\n"
           "along the level, and those random signs give) and lack_of_fit: none, runs (too few:\n"
           "the residuals trace a shape the model lacks), spread (the standard error beyond\n"
           "twice a stated accuracy or three times an estimated one) or runs,spread; a model\n"
           "that does not fit is also said on standard error. Points that leave a value wholly\n"
           "unseen give the reason and exit status 1.\n"
           "table_uncertainty_k2 gives the largest expanded uncertainty (k = 2) of the fitted\n"
           "tank's table in m3 and in % of the full volume: the fit's covariance carried through\n"
           "the volume at every level, with the points' scatter added under --correct.\n"
           "\n"
           "--json prints one JSON object instead: type, vessels, values [{name, value,\n"
           "uncertainty (null when not determined), state}], full_volume, rms_litres,\n"
           "largest_litres, standard_error_litres, lack_of_fit {verdict, sign_runs,\n"
           "expected_runs, accuracy_litres, accuracy, spread_ratio}, points [{point, level,\n"
           "volume, fitted, residual_litres, residual_percent (null at zero volume),\n"
           "outlier}], sheet and columns for a workbook, and ranking [{rank, type,\n"
           "standard_error_litres or refused}] with --all-types, table_uncertainty_k2\n"
           "{cubic_metres, percent_of_full}; a refusal prints\n"
           "{\"error\": message}. Exit statuses are the same.\n";
}

// Serves both --fix and --free. The lookup is exact, so "h" or "Tilt" is not found. L1 and W lead
// to the same parameter, which means that giving both sets one value twice. The map is static, so
// an iterator from one call may be compared with end() from another, as Run does.
const std::map<std::string, FitParameter>& ParameterNames() {
    static const std::map<std::string, FitParameter> names = {
        {"H", FitParameter::Height},       {"L", FitParameter::ShellLength},
        {"L1", FitParameter::EndLength},   {"W", FitParameter::EndLength},
        {"tilt", FitParameter::Tilt},      {"offset", FitParameter::LevelOffset},
        {"dead", FitParameter::DeadVolume}};
    return names;
}

// Decimals for a value and for its uncertainty alike, so the two columns of a row line up in
// precision: three for the tilt in degrees, four for the dead volume in m3, two for the lengths in
// mm.
int Decimals(FitParameter p) {
    return p == FitParameter::Tilt ? 3 : p == FitParameter::DeadVolume ? 4 : 2;
}

// Prints tab-separated rows: the type, one row for each fitted value, the totals and verdict, then
// a heading and the points. The points must be the same list, in the same order, that the fit was
// made from, because each residual refers to its point by index.
void PrintFit(const GeometryFit& fit, const std::vector<MeasuredPoint>& points,
              const FitVerdict& verdict, const TableOrigin::Uncertainty& table, char sep,
              std::ostream& out) {
    // Binds the separator once, so that the fixed-decimal numbers below follow the command line's
    // choice of decimal comma or point.
    const auto number = [sep](double value, int decimals) {
        return numtext::FormatFixed(value, decimals, sep);
    };
    out << "type\t" << fit.code << "\n";
    for (const FittedValue& v : fit.values) {
        // Only a value that is not determined gets "-" for its uncertainty; one at a limit still
        // prints the number.
        const bool determined = v.kind != FittedValue::Kind::NotDetermined;
        out << FitParameterName(fit.code, v.parameter) << '\t'
            << number(v.value, Decimals(v.parameter)) << '\t'
            << (determined ? number(v.uncertainty, Decimals(v.parameter)) : "-") << '\t'
            << FittedStateName(v.kind) << "\n";
    }
    out << "full_volume\t" << number(fit.fullVolume, 3) << "\n"
        << "rms_litres\t" << number(fit.rmsLitres, 2) << "\n"
        << "largest_litres\t" << number(fit.largestLitres, 2) << "\n"
        << "standard_error_litres\t" << number(fit.standardErrorLitres, 2) << "\n"
        << "accuracy_litres\t" << number(verdict.accuracyLitres, 2) << '\t'
        << (verdict.accuracyStated ? "stated" : "estimated") << "\n"
        << "sign_runs\t" << verdict.signRuns << "\texpected\t" << number(verdict.expectedRuns, 1)
        << "\n"
        << "lack_of_fit\t" << LackOfFitName(verdict) << "\n"
        << "table_uncertainty_k2\t" << number(table.cubicMetres, 4) << '\t'
        << number(table.percentOfFull, 3) << "\n"
        << "point\tlevel\tvolume\tfitted\tresidual_litres\tresidual_percent\n";
    for (const PointResidual& r : fit.residuals) {
        // r.point counts from zero and is printed from one: index 0 is shown as point 1.
        const MeasuredPoint& p = points[r.point];
        // The measured level and volume go out in general format, not cut to a fixed number of
        // decimals, while the fitted volume gets four. A residual without a percentage prints "-".
        // An outlier's row has a seventh field, which the heading line does not name; other rows
        // end after six.
        out << r.point + 1 << '\t' << numtext::FormatGeneral(p.level, sep) << '\t'
            << numtext::FormatGeneral(p.volume, sep) << '\t' << number(r.model, 4) << '\t'
            << number(r.litres, 2) << '\t' << (r.percent ? number(*r.percent, 3) : "-")
            << (r.outlier ? "\toutlier" : "") << "\n";
    }
}

// The table of the fitted tank: its dimensions rounded as the window shows them, generated as
// `generate` would.
int WriteFittedTable(const GeometryFit& fit, const std::string& file, int step,
                     std::optional<PchipCurve> correction, const CliContext& context) {
    // The fit supplies the tank's inputs; the step is the one input taken from the command line.
    TankInputs inputs = FittedTankInputs(fit);
    inputs.step = step;
    GenerationOptions generation;
    generation.style.decimalSeparator = context.decimalSeparator;
    // As the window takes a fit: its correction, if asked for, and its uncertainty.
    generation.volumeUncertainty = FittedTableUncertainty(fit, correction.has_value());
    // The curve moves into the closure, which then owns it for as long as the generation options
    // live. That is why has_value() is asked above and the curve in correction is not used after
    // this. Without a correction the option keeps its default.
    if (correction)
        generation.volumeCorrection = [curve = std::move(*correction)](double level) {
            return curve.At(level);
        };
    // The error here is already an exit status, so it is returned as it is, and nothing is
    // written.
    const auto generated = GenerateFromInputs(fit.code, inputs, generation, context);
    if (!generated)
        return generated.error();
    return WriteGeneratedTable(file, *generated, context);
}

// Checks every option before the points file is opened, so a mistyped option is reported without
// reading or fitting anything. After that it loads the points, fits one type or ranks them all,
// judges the best fit, prints it as text or JSON, and last writes the table if -o is given. A
// refusal at any stage returns at once with its exit status.
int Run(const std::vector<std::string>& given, const CliContext& context) {
    if (WantsHelp(given)) {
        Help(std::cout);
        return kExitOk;
    }
    // The rfind call tests for a leading "-", so an option in first place is not taken for the
    // points file. A file whose name begins with "-" needs a path in front, such as ./-points.txt.
    if (given.empty() || given.front().rfind("-", 0) == 0)
        return UsageError("fit", "the points file comes first");
    using enum CommandOption::Kind;
    std::string error;
    // Parsing starts at the second argument, since the first is the points file. The options
    // marked Repeated are collected below with All, and the switches are only asked for with Has.
    const auto options = Options::Parse({given.begin() + 1, given.end()},
                                        HeadOptionNames({"--type",
                                                         "--vessels",
                                                         "-o",
                                                         "--step",
                                                         "--sheet",
                                                         "--columns",
                                                         "--accuracy",
                                                         "--units",
                                                         {"--fix", Repeated},
                                                         {"--free", Repeated},
                                                         {"--all-types", Switch},
                                                         {"--correct", Switch},
                                                         {"--json", Switch}}),
                                        error);
    if (!options)
        return UsageError("fit", error);
    const std::vector<std::string> fixes = options->All("--fix");
    const std::vector<std::string> frees = options->All("--free");
    const bool allTypes = options->Has("--all-types");
    const bool correct = options->Has("--correct");
    const bool json = options->Has("--json");
    // Stays empty without --accuracy, and the verdict then works with an accuracy estimated from
    // the points.
    std::optional<Tolerance> accuracy;
    if (options->Has("--accuracy")) {
        accuracy = ParseTolerance(options->Get("--accuracy"));
        // Zero and negative accuracies are refused along with unreadable text, so the verdict gets
        // either a positive figure or none.
        if (!accuracy || accuracy->value <= 0)
            return UsageError("fit", "--accuracy takes a percentage (0.05%) or litres (2L)");
    }
    const auto choice = PointsChoiceOf("fit", *options);
    const auto fileUnits = FileUnitsOf("fit", *options);
    if (!choice || !fileUnits)
        return kExitUsage;
    // The two flags are equal when both options are given or when neither is; both cases are
    // refused, so exactly one of them gets past here.
    if (allTypes == options->Has("--type"))
        return UsageError("fit", "give either --type CODE or --all-types");

    FitSetup setup;
    if (options->Has("--type")) {
        // Two things are checked: that the text is a whole number, and that the number is a type
        // the program knows.
        const auto code = numtext::ParseInt(options->Get("--type"));
        if (!code || !tankkind::IsKnown(*code))
            return UsageError("fit", "--type takes a geometry code 0..30");
        setup.code = *code;
    }
    const auto heads = HeadsFromOptions("fit", *options);
    if (!heads)
        return heads.error();
    setup.details = *heads;
    // The fallback text "1" goes through the same parsing and range check as a given value.
    const auto vessels = numtext::ParseInt(options->Get("--vessels", "1"));
    if (!vessels || *vessels < 1)
        return UsageError("fit", "--vessels takes a whole number of at least 1");
    setup.vesselCount = *vessels;
    // Checked even when no -o asks for a table, so a bad --step is a usage error in any case.
    const auto step = numtext::ParseInt(options->Get("--step", "10"));
    if (!step || *step < 1)
        return UsageError("fit", "--step takes a whole number of at least 1");
    // The --fix values are applied before the --free names, so for a name given to both, Free is
    // the later call on the setup.
    for (const std::string& fix : fixes) {
        // Splits at the first "=": "H=2500" gives the name "H" and the value text "2500". Without
        // "=", equals is npos, the whole text becomes the name and the value stays empty, so even
        // a bare known name such as "H" is refused below.
        const auto equals = fix.find('=');
        const auto name = ParameterNames().find(fix.substr(0, equals));
        const auto value = equals == std::string::npos
                               ? std::nullopt
                               : numtext::ParseAnySeparator(fix.substr(equals + 1));
        if (name == ParameterNames().end() || !value)
            return UsageError("fit", "--fix takes NAME=VALUE with NAME one of H, L, L1, W, "
                                     "tilt, offset, dead: " +
                                         fix);
        setup.Hold(name->second, double(*value));
    }
    for (const std::string& list : frees) {
        std::size_t start = 0;
        // The bound is <= so that an empty last name is still looked up and refused. In
        // "tilt,dead" (9 characters) the first comma is at 4 and start becomes 5; no comma
        // follows, so min gives 9, start becomes 10 and the loop ends. In "tilt," start becomes 5,
        // equal to the size, and the empty name is refused, as is an empty list.
        while (start <= list.size()) {
            const auto comma = std::min(list.find(',', start), list.size());
            // Names are not trimmed: in "tilt, dead" the second name begins with a space and is
            // not found.
            const auto name = ParameterNames().find(list.substr(start, comma - start));
            if (name == ParameterNames().end())
                return UsageError("fit", "--free takes names among tilt, offset, dead: " + list);
            setup.Free(name->second);
            start = comma + 1;
        }
    }

    const auto read = context.app->LoadMeasuredPoints(given.front(), *choice, *fileUnits);
    if (!read)
        return ExitOfficeRefused(read.error());
    // A reference into the loaded result, which therefore has to stay alive until the table is
    // written.
    const std::vector<MeasuredPoint>& points = read->points;
    // The one way out for a fit that fails. With --json the error object goes to standard output
    // first; ExitRefused gets the message in both modes and supplies the exit status.
    const auto refused = [json](const std::string& message) {
        if (json)
            PrintJson(JsonRefusal(message), std::cout);
        return ExitRefused(message);
    };
    // Only in text mode, because standard output must hold a single object under --json; there
    // AddPointsSource puts the source into that object.
    if (!json)
        PrintPointsSource(*read, std::cout);
    const char sep = context.decimalSeparator;
    // Each branch below either fills this or returns, so it can be dereferenced freely after them.
    std::optional<GeometryFit> best;
    QJsonArray ranking;
    if (allTypes) {
        const auto ranked = context.app->RankMeasurements(points, setup);
        if (!json)
            std::cout << "rank\ttype\tstandard_error_litres\n";
        int rank = 0;
        for (const RankedFit& r : ranked) {
            ++rank;
            // A type that could not be fitted keeps its rank and its row. The key changes with the
            // outcome: standard_error_litres with a number, or refused with the reason as text.
            ranking.append(
                QJsonObject{{"rank", rank},
                            {"type", r.code},
                            {r.fit ? "standard_error_litres" : "refused",
                             r.fit ? QJsonValue(r.fit->standardErrorLitres)
                                   : QJsonValue(QString::fromStdString(r.fit.error().message))}});
            if (!json)
                std::cout << rank << '\t' << r.code << '\t'
                          << (r.fit ? numtext::FormatFixed(r.fit->standardErrorLitres, 2, sep)
                                    : r.fit.error().message)
                          << "\n";
        }
        // Relies on the ranking holding at least one entry, best first. If even the first has no
        // fit, its reason stands for the whole run; in text mode the ranking has been printed by
        // then.
        if (!ranked.front().fit)
            return refused(ranked.front().fit.error().message);
        // Copied, since the ranking is const; the single fit in the other branch is moved out
        // instead.
        best = *ranked.front().fit;
        if (!json)
            std::cout << "\n";
    } else {
        auto fit = context.app->FitMeasurements(points, setup);
        if (!fit)
            return refused(fit.error().message);
        best = std::move(*fit);
    }
    const FitVerdict verdict = JudgeFit(*best, points, accuracy);
    // Uses the same FittedTableUncertainty as WriteFittedTable. There the second argument is
    // whether a correction was made, which happens exactly when --correct is given, so the figure
    // printed here and the table written belong together.
    const TableOrigin::Uncertainty table = LargestExpanded(FittedTableUncertainty(*best, correct),
                                                           best->shape.maxLevel, best->fullVolume);
    if (json) {
        QJsonObject object = FitJson(*best, points, verdict);
        object.insert("table_uncertainty_k2",
                      QJsonObject{{"cubic_metres", table.cubicMetres},
                                  {"percent_of_full", table.percentOfFull}});
        AddPointsSource(object, *read);
        // Left out for a single type, where the array is empty.
        if (allTypes)
            object.insert("ranking", ranking);
        PrintJson(object, std::cout);
    } else {
        PrintFit(*best, points, verdict, table, sep, std::cout);
    }
    // Goes to standard error so that the text or JSON on standard output stays whole. A poor fit
    // is only a warning: the exit status does not change and the table is still written.
    if (const std::string lack = LackOfFitText(verdict, sep); !lack.empty())
        std::cerr << lack << "\n";
    // Comes after the printing, so the fit has already been shown if writing the table fails; the
    // exit status is then that of the writing.
    if (options->Has("-o")) {
        std::optional<PchipCurve> correction;
        // Without -o no curve is built, and --correct then only affects the uncertainty reported
        // above.
        if (correct)
            correction = ResidualCorrection(*best, points);
        return WriteFittedTable(*best, options->Get("-o"), *step, std::move(correction), context);
    }
    return kExitOk;
}

} // namespace

const Command& FitCommand() {
    // Static, because the caller gets a reference that must outlive this call.
    static const Command command = {
        "fit", "fit a tank's geometry to measured points and build its table", Help, Run};
    return command;
}
