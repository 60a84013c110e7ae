// livex-cli with units of measure: rows printed in the units asked for, files read from the
// units they are in, the text table file always in mm and m³.

#include "core/Rs.h"
#include "tests/cli/ShellCli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>

namespace {

using shellcli::RunCli;
using shellcli::RunResult;

std::vector<std::vector<std::string>> Fields(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

int DecimalsOf(const std::string& number) {
    const auto point = number.find('.');
    return point == std::string::npos ? 0 : int(number.size() - point - 1);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Scratch {
public:
    explicit Scratch(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("livex-cli-units-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~Scratch() { std::filesystem::remove_all(dir_); }
    std::string operator/(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

const std::string kTank = "generate --type 3 --height 1800 --length 4000 --end 400 --step 20";

} // namespace

// The same rows in cm and L: each level a tenth, each volume a thousand times the mm and m³
// row's, to the decimals of the unit; K in L/cm.
TEST(UnitsCli, GeneratePrintsTheRowsInTheUnitsAsked) {
    const RunResult base = RunCli(kTank);
    const RunResult shown = RunCli(kTank + " --level-unit cm --volume-unit L");
    ASSERT_EQ(base.status, 0) << base.err;
    ASSERT_EQ(shown.status, 0) << shown.err;
    const auto a = Fields(base.out);
    const auto b = Fields(shown.out);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), 91u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(b[i].size(), 5u) << i;
        EXPECT_EQ(b[i][0], a[i][0]);
        EXPECT_EQ(DecimalsOf(b[i][1]), 1) << b[i][1];
        EXPECT_EQ(DecimalsOf(b[i][2]), 1) << b[i][2];
        EXPECT_EQ(DecimalsOf(b[i][3]), 3) << b[i][3];
        EXPECT_EQ(std::stod(b[i][1]) * 10, std::stod(a[i][1])) << i;
        // The m³ row is itself rounded to six decimals: half a litre of it plus half of 0.1 L.
        EXPECT_NEAR(std::stod(b[i][2]), std::stod(a[i][2]) * 1000, 0.05 + 0.0005) << i;
        EXPECT_NEAR(std::stod(b[i][3]), std::stod(a[i][3]) * 10000, 0.0005 + 0.005) << i;
        EXPECT_EQ(b[i][4], a[i][4]) << i;
    }

    const RunResult json = RunCli(kTank + " --level-unit in --volume-unit usgal --json");
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject object =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(object["level_unit"].toString(), "in");
    EXPECT_EQ(object["volume_unit"].toString(), "usgal");
    const QJsonArray rows = object["rows"].toArray();
    ASSERT_EQ(rows.size(), 91);
    // 1800 mm = 70.866 in; the volume in US gallons of 3.785411784 L.
    EXPECT_EQ(rows[90].toObject()["level"].toDouble(), 70.87);
    EXPECT_NEAR(rows[90].toObject()["volume"].toDouble(), std::stod(a[90][2]) / 0.003785411784,
                0.005 + 0.0005 / 0.003785411784 / 1000);
}

// Other programs and the gauges read the text table file: whatever the units shown, it is the
// same file byte for byte.
TEST(UnitsCli, TheTextTableFileStaysInMillimetresAndCubicMetres) {
    Scratch scratch("file");
    ASSERT_EQ(RunCli(kTank + " -o " + scratch / "base.txt").status, 0);
    const RunResult shown =
        RunCli(kTank + " --level-unit ft --volume-unit bbl -o " + scratch / "shown.txt");
    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::string bytes = ReadAll(scratch / "base.txt");
    ASSERT_TRUE(bytes.starts_with("1800\t")) << bytes;
    EXPECT_EQ(ReadAll(scratch / "shown.txt"), bytes);
}

// A lab's table in cm and L opens into the rows of the same table in mm and m³.
TEST(UnitsCli, OpenReadsAFileFromItsUnits) {
    Scratch scratch("open");
    std::ofstream(scratch / "lab.txt", std::ios::binary)
        << "200\t1000\r\n0\t0\r\n50.5\t180.5\r\n120\t610\r\n200\t1000\r\n-\r\n";
    std::ofstream(scratch / "mm.txt", std::ios::binary)
        << "2000\t1\r\n0\t0\r\n505\t0.1805\r\n1200\t0.61\r\n2000\t1\r\n-\r\n";
    const RunResult mm = RunCli("open " + scratch / "mm.txt" + " --step 100");
    ASSERT_EQ(mm.status, 0) << mm.err;
    ASSERT_EQ(Fields(mm.out).size(), 21u);
    const RunResult lab = RunCli("open " + scratch / "lab.txt" + " --step 100 --units cm,L");
    ASSERT_EQ(lab.status, 0) << lab.err;
    EXPECT_EQ(lab.out, mm.out);
    // And shown back in its own units.
    const RunResult own = RunCli("open " + scratch / "lab.txt" +
                                 " --step 100 --units cm,L --level-unit cm --volume-unit L");
    ASSERT_EQ(own.status, 0) << own.err;
    const auto rows = Fields(own.out);
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[12][1], "120.0");
    EXPECT_EQ(rows[12][2], "610.0");
    EXPECT_EQ(rows[20][2], "1000.0");

    // 50.55 cm is no whole mm: refused as a level with a fraction is.
    std::ofstream(scratch / "fraction.txt", std::ios::binary)
        << "200\t1000\r\n0\t0\r\n50.55\t180.5\r\n200\t1000\r\n-\r\n";
    const RunResult fraction =
        RunCli("open " + scratch / "fraction.txt" + " --step 100 --units cm,L");
    EXPECT_EQ(fraction.status, 1);
    EXPECT_EQ(fraction.err,
              rs::Format(rs::Id::FileLineError, {scratch / "fraction.txt", std::int64_t{3}}) +
                  "\n");
    EXPECT_EQ(fraction.out, "");
}

// The points of a fit in cm and L are the same points as in mm and m³; a check reads both its
// files in the units given.
TEST(UnitsCli, FitAndCheckReadTheirFilesFromTheirUnits) {
    Scratch scratch("fit");
    {
        std::ofstream mm(scratch / "mm.txt", std::ios::binary);
        std::ofstream lab(scratch / "lab.txt", std::ios::binary);
        for (int level = 100; level <= 1900; level += 150) {
            // A level cylinder of 2 m by 5 m: the segment of its section times its length.
            const double r = 1000, h = level;
            const double area =
                r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(2 * r * h - h * h);
            const double volume = area * 5000 * 1e-9;
            mm << level << '\t' << volume << '\n';
            lab << level / 10.0 << '\t' << volume * 1000 << '\n';
        }
    }
    const RunResult a = RunCli("fit " + scratch / "mm.txt" + " --type 0 --json");
    const RunResult b = RunCli("fit " + scratch / "lab.txt" + " --type 0 --units cm,L --json");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    const auto fullVolume = [](const RunResult& r) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
            .object()["full_volume"]
            .toDouble();
    };
    EXPECT_NEAR(fullVolume(a), 5 * std::numbers::pi, 1e-3);
    EXPECT_NEAR(fullVolume(b), fullVolume(a), 1e-9);

    // The lab's own table of the tank, in cm and L.
    ASSERT_EQ(RunCli("generate --type 0 --height 2000 --length 5000 --step 10 -o " +
                     scratch / "table.txt")
                  .status,
              0);
    {
        std::istringstream in(ReadAll(scratch / "table.txt"));
        std::ofstream out(scratch / "lab-table.txt", std::ios::binary);
        for (std::string line; std::getline(in, line) && line != "-\r";) {
            const auto tab = line.find('\t');
            out << std::stod(line.substr(0, tab)) / 10 << '\t'
                << std::stod(line.substr(tab + 1)) * 1000 << "\r\n";
        }
        out << "-\r\n";
    }
    const RunResult checked =
        RunCli("check " + scratch / "lab-table.txt" + " " + scratch / "lab.txt" + " --units cm,L");
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    // The lab's points against this program's table; read as mm and m³ they are no tank's.
    const RunResult mixed = RunCli("check " + scratch / "table.txt" + " " + scratch / "lab.txt" +
                                   " --points-units cm,L");
    EXPECT_EQ(mixed.status, 0) << mixed.out << mixed.err;
    const RunResult unconverted =
        RunCli("check " + scratch / "table.txt" + " " + scratch / "lab.txt");
    EXPECT_EQ(unconverted.status, 1) << unconverted.out;
}

TEST(UnitsCli, AWordThatIsNoUnitIsAUsageErrorAndWritesNothing) {
    Scratch scratch("words");
    std::ofstream(scratch / "t.txt", std::ios::binary) << "20\t1\r\n0\t0\r\n20\t1\r\n-\r\n";
    const std::string file = scratch / "t.txt";
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {kTank + " --level-unit yard -o " + scratch / "out.txt",
         rs::Format(rs::Id::UnknownLengthUnit, {std::string("yard")})},
        {kTank + " --volume-unit gal", rs::Format(rs::Id::UnknownVolumeUnit, {std::string("gal")})},
        {"open " + file + " --step 10 --units cm",
         rs::Format(rs::Id::UnitPairExpected, {std::string("cm")})},
        {"open " + file + " --step 10 --units cm,pint",
         rs::Format(rs::Id::UnknownVolumeUnit, {std::string("pint")})},
        {"open " + file + " --step 10 --volume-unit cm",
         rs::Format(rs::Id::UnknownVolumeUnit, {std::string("cm")})},
        {"fit " + file + " --type 0 --units L,cm",
         rs::Format(rs::Id::UnknownLengthUnit, {std::string("L")})},
        {"check " + file + " " + file + " --units mm,",
         rs::Format(rs::Id::UnknownVolumeUnit, {std::string("")})},
        {"check " + file + " " + file + " --points-units ft",
         rs::Format(rs::Id::UnitPairExpected, {std::string("ft")})},
    };
    for (const auto& c : cases) {
        const RunResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch / "out.txt"));
}
