/*
 * Runs the CLI's fit, check and generate commands and compares their exit status, tab-separated
 * rows and JSON with tanks whose dimensions are known beforehand. The fixture computes thirty
 * points from an exact shape, shifts their levels, adds a little scatter and writes them to a file
 * that the tests hand to fit. Row then picks single lines out of the output. Where a table is
 * checked, a fit or generate run has to write it first, and a fitted offset is passed on to check.
 * The scratch directory lasts for one test, so no test can use a table left by another.
 */
#include "calc/ExactVolume.h"
#include "calc/TankKind.h"
#include "core/Rs.h"
#include "fit/GeometryFit.h"
#include "tests/cli/ShellCli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

using shellcli::RunCli;
using shellcli::RunResult;

// The cells of the output line that starts with `name`.
std::vector<std::string> Row(const std::string& out, const std::string& name) {
    // Compares the whole first cell, so "L" does not match the line of "L1". The first such line
    // wins, and an absent name gives an empty vector, which is why callers check the size or use
    // at().
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');)
            cells.push_back(cell);
        if (!cells.empty() && cells[0] == name)
            return cells;
    }
    return {};
}

class FitCli : public ::testing::Test {
protected:
    FitCli() {
        std::filesystem::create_directories(dir_);
        // Spherical ends; the gauge's zero 25 mm above the bottom; a little random scatter.
        const auto shape = ShapeOf(2, 2400, 3000, 800, 0);
        // The fixed seed gives the same points on each run with a given standard library, so a
        // failure can be repeated.
        std::mt19937 random(5);
        std::normal_distribution<double> normal(0.0, 0.0001);
        std::ofstream out(points_);
        out << "Уровень, мм\tОбъем, куб.м\n";
        for (int i = 0; i < 30; ++i) {
            // Spreads the levels evenly from 3 % to 97 % of the greatest level: i = 0 gives 0.03
            // and i = 29 gives 0.03 + 0.94 = 0.97. The product with i is formed before the
            // division, so no integer division takes place.
            const double t = shape->maxLevel * (0.03 + 0.94 * i / 29);
            // The volume belongs to level t, but t - 25 is written, so the fit has to find an
            // offset of +25. The scatter is relative: a standard deviation of 0.01 % of the
            // volume.
            out << t - 25 << '\t' << ExactLevelVolume(*shape, t) * (1 + normal(random)) << "\n";
        }
    }
    ~FitCli() override { std::filesystem::remove_all(dir_); }

    // The process id keeps test programs running side by side apart. The directory must be
    // declared before the two paths below, because members are initialised in the order of
    // declaration and both paths are built from it.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("livex-fit-cli-" + std::to_string(::getpid()));
    std::filesystem::path points_ = dir_ / "points.txt";
    std::filesystem::path table_ = dir_ / "table.txt";
};

} // namespace

TEST_F(FitCli, FitGivesTheTankBackAndItsTableMeetsThePoints) {
    const RunResult fit =
        RunCli("fit " + points_.string() + " --type 2 --free offset -o " + table_.string());
    ASSERT_EQ(fit.status, 0) << fit.err;
    const std::pair<const char*, double> truths[] = {
        {"H", 2400}, {"L", 3000}, {"L1", 800}, {"offset", 25}};
    // The cells are name, value, uncertainty and state. A value may miss the truth by three times
    // its own stated uncertainty, plus 0.01 for the rounding of the printed numbers.
    for (const auto& [name, truth] : truths) {
        const auto cells = Row(fit.out, name);
        ASSERT_EQ(cells.size(), 4u) << name << "\n" << fit.out;
        EXPECT_EQ(cells[3], "fitted") << name;
        EXPECT_NEAR(std::stod(cells[1]), truth, 3 * std::stod(cells[2]) + 0.01) << name;
    }
    // The tilt is not named in --free, so it stays at zero with no uncertainty and is marked as
    // held.
    EXPECT_EQ(Row(fit.out, "tilt"), (std::vector<std::string>{"tilt", "0.000", "0.000", "held"}));
    EXPECT_EQ(Row(fit.out, "30").size(), 6u) << fit.out; // every point with its residual
    EXPECT_EQ(Row(fit.out, "lack_of_fit"), (std::vector<std::string>{"lack_of_fit", "none"}));
    EXPECT_EQ(Row(fit.out, "accuracy_litres").at(2), "estimated");
    const auto band = Row(fit.out, "table_uncertainty_k2");
    ASSERT_EQ(band.size(), 3u) << fit.out;
    EXPECT_GT(std::stod(band[1]), 0); // m³
    EXPECT_LT(std::stod(band[2]), 1); // % of the full volume

    // Flat ends for a tank with spherical ones: fitted, and said not to describe the points.
    const RunResult wrongType = RunCli("fit " + points_.string() + " --type 0 --free offset");
    // A poor fit is a warning, not a failure: the status stays 0, and the verdict appears both in
    // the output and on stderr.
    ASSERT_EQ(wrongType.status, 0) << wrongType.err;
    EXPECT_NE(Row(wrongType.out, "lack_of_fit").at(1), "none") << wrongType.out;
    const std::string lack = rs::Text(rs::Id::FitLackOfFit);
    // The message is a format string whose argument is not known here, so just the part before
    // "%s" is searched for.
    EXPECT_NE(wrongType.err.find(lack.substr(0, lack.find("%s"))), std::string::npos)
        << wrongType.err;
    // An accuracy may be typed with a decimal comma and is printed back with a point.
    const RunResult stated =
        RunCli("fit " + points_.string() + " --type 2 --free offset --accuracy 0,5L");
    EXPECT_EQ(Row(stated.out, "accuracy_litres"),
              (std::vector<std::string>{"accuracy_litres", "0.50", "stated"}));
    ASSERT_TRUE(std::filesystem::exists(table_));

    // The table counts from the bottom, the points from the gauge's zero.
    const std::string offset = Row(fit.out, "offset")[1];
    const std::string check = "check " + table_.string() + " " + points_.string() + " --offset " +
                              offset + " --tolerance ";
    const RunResult passed = RunCli(check + "5L");
    EXPECT_EQ(passed.status, 0) << passed.out << passed.err;
    EXPECT_EQ(Row(passed.out, "failed"), (std::vector<std::string>{"failed", "0", "of", "30"}));
    // Near the top the tank holds more than 10 m³, so a scatter of one part in ten thousand is
    // over a litre. The same table that passes at 5 litres therefore cannot pass at 0.01.
    const RunResult failed = RunCli(check + "0.01L");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("FAIL"), std::string::npos) << failed.out;

    // Corrected by the residuals, a table at a 1 mm step meets every point to half a litre.
    const auto corrected = dir_ / "corrected.txt";
    const RunResult fitCorrected =
        RunCli("fit " + points_.string() + " --type 2 --free offset --correct --step 1 -o " +
               corrected.string());
    ASSERT_EQ(fitCorrected.status, 0) << fitCorrected.err;
    const std::string checkCorrected = "check " + corrected.string() + " " + points_.string() +
                                       " --offset " + offset + " --tolerance 0.5L";
    EXPECT_EQ(RunCli(checkCorrected).status, 0);
    // The counterpart of the check above: with the same points, offset and tolerance the
    // uncorrected table fails, so it is the correction that makes the difference.
    EXPECT_EQ(RunCli(check + "0.5L").status, 1); // the plain table does not
}

TEST_F(FitCli, AllTypesRankTheTanksOwnTypeFirst) {
    const RunResult r = RunCli("fit " + points_.string() + " --all-types --free offset");
    ASSERT_EQ(r.status, 0) << r.err;
    // The line numbered 1 is the best-ranked type, and its second cell is the type's number.
    const auto first = Row(r.out, "1");
    ASSERT_GE(first.size(), 2u) << r.out;
    EXPECT_EQ(first[1], "2");
    EXPECT_EQ(Row(r.out, "type"), (std::vector<std::string>{"type", "2"}));
}

TEST_F(FitCli, RefusalsAndWrongCommandLines) {
    // Two points are too few for the fit. The file also has no heading, and its volumes use a
    // decimal comma.
    std::ofstream(dir_ / "two.txt") << "100 1,5\n200 3,5\n";
    const struct {
        std::string arguments;
        int status;
        std::string err; // the whole message, or empty for a usage error
    } cases[] = {
        {"fit " + (dir_ / "two.txt").string() + " --type 2", 1,
         rs::Format(rs::Id::FitTooFewPoints, {std::int64_t{3}, std::int64_t{4}, std::int64_t{2}})},
        {"fit " + (dir_ / "missing.txt").string() + " --type 2", 1,
         rs::Format(rs::Id::FileLoadError, {(dir_ / "missing.txt").string()})},
        {"fit " + points_.string(), 2, ""},
        {"fit " + points_.string() + " --type 2 --all-types", 2, ""},
        {"fit " + points_.string() + " --type 2 --fix H=abc", 2, ""},
        {"fit " + points_.string() + " --type 2 --free depth", 2, ""},
        {"fit " + points_.string() + " --type 2 --accuracy 5", 2, ""},
        {"check " + points_.string(), 2, ""},
        {"check " + table_.string() + " " + points_.string() + " --tolerance 5", 2, ""},
    };
    // Status 1 cases must print exactly the expected message and a newline, nothing more. For
    // usage errors, status 2, the text is left unchecked. No table has been written in this test,
    // so the last case also shows that a tolerance without a unit is refused before the missing
    // table matters.
    for (const auto& c : cases) {
        const RunResult r = RunCli(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err + "\n") << c.arguments;
        }
    }
    // An elliptic section shows only the product L × W: either is named.
    const RunResult ellipse = RunCli("fit " + points_.string() + " --type 5");
    // Doubling L and halving W leaves the volume at each level unchanged, so the points cannot
    // tell the two apart and the fit refuses instead of picking one.
    EXPECT_EQ(ellipse.status, 1);
    const auto undetermined = [](rs::Id name) {
        return rs::Format(rs::Id::FitUndetermined, {rs::Text(name)}) + "\n";
    };
    EXPECT_TRUE(ellipse.err == undetermined(rs::Id::FitNameShellLength) ||
                ellipse.err == undetermined(rs::Id::FitNameWidth))
        << ellipse.err;
}

TEST_F(FitCli, AFitAtItsLimitStillWritesItsTable) {
    // Hemispherical ends: the end as long as the radius, which the fit reaches. H and L1
    // rounded apart would make an end longer than the rounded radius.
    const auto shape = ShapeOf(2, 2000.152, 4000, 1000.076, 0);
    ASSERT_TRUE(shape);
    const auto points = dir_ / "hemispheres.txt";
    {
        std::ofstream out(points);
        for (int i = 0; i < 25; ++i) {
            // Twenty-five levels from 3 % to 97 % of the greatest level, this time without shift
            // or scatter, so that the fit can run right up to its limit.
            const double t = shape->maxLevel * (0.03 + 0.94 * i / 24);
            out << t << '\t' << ExactLevelVolume(*shape, t) << "\n";
        }
    }
    const RunResult fit =
        RunCli("fit " + points.string() + " --type 2 --fix L=4000 -o " + table_.string());
    ASSERT_EQ(fit.status, 0) << fit.out << fit.err;
    ASSERT_TRUE(std::filesystem::exists(table_));
    std::ifstream written(table_);
    std::string height;
    // Reads up to the first white space, which is the height at the start of the table's first
    // line: 2000.152 rounded to one decimal.
    written >> height;
    EXPECT_EQ(height, "2000.2"); // the rounded height, the end kept within its radius
}

TEST_F(FitCli, ACheckAllowsWhatTheTablesLastDecimalCannotHold) {
    // The true table of a flat-ended cylinder keeps litres; 0.3 % of its first points' exact
    // volumes is less than that.
    const auto table = dir_ / "cylinder.txt";
    ASSERT_EQ(RunCli("generate --type 0 --height 2000 --length 6000 --step 1 -o " + table.string())
                  .status,
              0);
    const auto exact = dir_ / "exact.txt";
    // At level 30 the exact volume is 58.52 litres, which a table in whole litres holds as 59. The
    // error of 0.48 litre is well above 0.3 % of the volume, 0.18 litre, so the point passes just
    // because the rounding is allowed for as well.
    std::ofstream(exact) << "20\t0.03190383\n30\t0.05852250\n45\t0.10726805\n60\t0.16477227\n"
                            "100\t0.35235544\n";
    const RunResult check = RunCli("check " + table.string() + " " + exact.string());
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const auto first = Row(check.out, "1");
    ASSERT_EQ(first.size(), 11u) << check.out;
    EXPECT_EQ(first[7], "pass");
    EXPECT_EQ(first[9], "0.5000"); // half a litre: the table's last decimal
}

TEST_F(FitCli, JsonForScripts) {
    // Text that does not parse fails the test but still yields an empty object, so the lookups
    // that follow return defaults and do not crash.
    const auto parse = [](const RunResult& r) {
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out;
        return document.object();
    };
    // The decimal comma of the locale does not reach the JSON numbers.
    const RunResult fit =
        RunCli("--decimal , fit " + points_.string() + " --type 2 --free offset --json");
    ASSERT_EQ(fit.status, 0) << fit.err;
    const QJsonObject fitted = parse(fit);
    EXPECT_EQ(fitted["type"].toInt(), 2);
    const QJsonArray values = fitted["values"].toArray();
    ASSERT_EQ(values.size(), 6);
    EXPECT_EQ(values[0].toObject()["name"].toString(), "H");
    EXPECT_EQ(values[0].toObject()["state"].toString(), "fitted");
    EXPECT_NEAR(values[0].toObject()["value"].toDouble(), 2400,
                3 * values[0].toObject()["uncertainty"].toDouble());
    // The values are found by position: 0 is H, 3 the tilt and 4 the offset, which is passed to
    // check further down.
    EXPECT_EQ(values[3].toObject()["state"].toString(), "held"); // the tilt
    EXPECT_EQ(fitted["lack_of_fit"].toObject()["verdict"].toString(), "none");
    EXPECT_GT(fitted["table_uncertainty_k2"].toObject()["cubic_metres"].toDouble(), 0);
    const QJsonArray residuals = fitted["points"].toArray();
    ASSERT_EQ(residuals.size(), 30);
    // Points are numbered from 1, so index 29 holds point 30.
    EXPECT_EQ(residuals[29].toObject()["point"].toInt(), 30);
    EXPECT_TRUE(residuals[29].toObject()["outlier"].isBool());

    const RunResult ranked = RunCli("fit " + points_.string() + " --all-types --json");
    // The ranking must have an entry for each kind of tank in tankkind::All(), so a new kind is
    // covered without a change here.
    EXPECT_EQ(parse(ranked)["ranking"].toArray().size(), qsizetype(tankkind::All().size()));

    const RunResult refused = RunCli("fit " + points_.string() + " --type 5 --json");
    EXPECT_EQ(refused.status, 1);
    // With --json a refusal is still a JSON object on stdout, carrying the message under "error",
    // so a script can parse the output whatever the status.
    EXPECT_FALSE(parse(refused)["error"].toString().isEmpty());

    const RunResult generated =
        RunCli("generate --type 0 --height 2000 --length 6000 --step 500 --json");
    ASSERT_EQ(generated.status, 0) << generated.err;
    const QJsonArray rows = parse(generated)["rows"].toArray();
    // Levels 0, 500, 1000, 1500 and 2000. Row 2 is the half-full tank, so its volume is half of
    // 6π: 18.849556 / 2 = 9.424778.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[2].toObject()["level"].toDouble(), 1000);
    EXPECT_NEAR(rows[2].toObject()["volume"].toDouble(), 9.424778, 1e-6);

    // The JSON run above wrote no table, so the fit is repeated with -o to give check a file to
    // read.
    ASSERT_EQ(
        RunCli("fit " + points_.string() + " --type 2 --free offset -o " + table_.string()).status,
        0);
    const RunResult check =
        RunCli("check " + table_.string() + " " + points_.string() + " --offset " +
               std::to_string(fitted["values"].toArray()[4].toObject()["value"].toDouble()) +
               " --tolerance 0.01L --json");
    EXPECT_EQ(check.status, 1);
    const QJsonObject checked = parse(check);
    EXPECT_FALSE(checked["passed"].toBool());
    EXPECT_EQ(checked["checked"].toInt(), 30);
    const QJsonObject first = checked["points"].toArray()[0].toObject();
    // What a point may deviate by is the sum of three parts: the tolerance asked for, the rounding
    // of the table's last decimal and the error of interpolating between its rows.
    EXPECT_DOUBLE_EQ(first["allowed_litres"].toDouble(),
                     first["tolerance_litres"].toDouble() + first["rounding_litres"].toDouble() +
                         first["interpolation_litres"].toDouble());
}
