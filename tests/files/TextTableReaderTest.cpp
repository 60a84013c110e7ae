/*
 * Drives ReadTextTable with small files in a scratch folder and compares the rows, header and
 * messages that come out. A file is a header line of height and full volume, then points of level
 * and volume, then "-"; the reader turns the points into rows at the step asked for. The usual
 * path is to join lines, write them, open the file and compare the row texts with those of one
 * shared example. One test also passes a table through the writer and back.
 */
#include "files/TextTableReader.h"

#include "core/RowTexts.h"
#include "core/TextEncoding.h"
#include "files/TextLines.h"
#include "files/TextTableWriter.h"
#include "tests/common/TestTables.h"
#include "tests/files/TestFiles.h"

#include <gtest/gtest.h>

namespace {

struct Opened {
    CalibrationTable table;
    TextTableLoad load;
};

// Asserts nothing about the outcome, so the failure tests can use it as well as the successful
// ones.
Opened Open(const std::filesystem::path& file, std::int32_t step, char separator,
            const units::TableUnits& fileUnits = {}) {
    Opened opened;
    FileProgress progress;
    opened.load = ReadTextTable(file, step, {separator, 6}, opened.table, progress, fileUnits);
    return opened;
}

// The scratch folder goes when this returns. Tests that need the path for a message, or the file
// for later, make their own ScratchDir and call Open.
Opened OpenBytes(std::string_view bytes, std::int32_t step, char separator,
                 const units::TableUnits& fileUnits = {}) {
    ScratchDir dir;
    WriteBytes(dir / "table.txt", bytes);
    return Open(dir / "table.txt", step, separator, fileUnits);
}

std::string Join(const std::vector<std::string>& lines, std::string_view lineEnd) {
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append(lineEnd);
    return text;
}

// One string holds the four columns of a row, so a single vector comparison checks the number of
// rows and their shown decimals and separator.
std::vector<std::string> RowTexts(const CalibrationTable& table) {
    std::vector<std::string> texts;
    for (const TableRow& row : rowtext::Rows(table))
        texts.push_back(row.level + "|" + row.volume + "|" + row.k + "|" + row.percent);
    return texts;
}

// Three points at 0, 25 and 40 mm with 0, 1 and 1.6 m³, full volume 1.6.
const std::vector<std::string> kExampleLines = {"40\t1.6", "0\t0", "25\t1", "40\t1.6", "-"};

// Rows of the example at step 10. From 0 to 25 mm the volume grows 1 / 25 = 0.04 m³ per mm and
// from 25 to 40 mm 0.6 / 15 = 0.04, so 30 mm gives 1 + 5 * 0.04 = 1.2, which is 75 % of 1.6. The
// point at 25 mm shapes the rows but is no row itself.
std::vector<std::string> ExampleRows(char separator) {
    std::vector<std::string> rows;
    for (const char* row :
         {"0|0.000000|0.000000|0.0", "10|0.400000|0.040000|25.0", "20|0.800000|0.040000|50.0",
          "30|1.200000|0.040000|75.0", "40|1.600000|0.040000|100.0"})
        rows.push_back(WithSeparator(row, separator));
    return rows;
}

} // namespace

TEST(TextTableReader, ExampleFileGivesItsRowsAndPublishesTheHeader) {
    for (const char separator : {'.', ','}) {
        const Opened opened = OpenBytes(Join(kExampleLines, "\r\n"), 10, separator);
        // gtest evaluates the streamed part only on failure, so error() is not called on a load
        // that succeeded.
        ASSERT_TRUE(opened.load.outcome) << opened.load.outcome.error().message;
        EXPECT_EQ(RowTexts(opened.table), ExampleRows(separator));
        ASSERT_TRUE(opened.load.header);
        EXPECT_EQ(opened.load.header->heightText, "40");
        EXPECT_EQ(opened.load.header->fullVolumeText, WithSeparator("1.6", separator));
        EXPECT_EQ(opened.table.Header().fullVolume, 1.6f);
        EXPECT_EQ(opened.table.Header().maxLevel, 40.0f);
        EXPECT_EQ(opened.table.Header().step, 10.0f);
        EXPECT_EQ(opened.table.StepMm(), 10);
        EXPECT_EQ(opened.table.RowCount(), 5);
        EXPECT_EQ(opened.table.StartLevel(), 0);
    }
}

TEST(TextTableReader, EveryFailureGivesItsMessageAndNoRows) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::int32_t step;
        rs::Id id;
        std::vector<rs::FormatArg> args;
        bool headerKept;
    };
    const std::int64_t maxPoints = 25005;
    // Stands for the file's full name; lines count from 1, the header being line 1.
    const std::string file = "FILE";
    // Two limits meet here. 250060 / 10 = 25006 steps is over 25005, so the header is refused.
    // 25005 / 1 is not over it and the header is kept, but levels 0 to 25005 would make 25006
    // rows. A step of 0 gives the same message. 1e39 is a number, yet above the largest float,
    // about 3.4e38.
    const Case cases[] = {
        {"empty file", {}, 10, rs::Id::SourceTableTooShort, {}, false},
        {"one point", {"40\t1", "0\t0", "-"}, 10, rs::Id::SourceTableTooShort, {}, true},
        {"two points, no end line",
         {"40\t1", "0\t0", "40\t1"},
         10,
         rs::Id::TextFileNoEndLine,
         {file},
         true},
        {"three points, no end line",
         {"40\t1", "0\t0", "10\t0.5", "40\t1"},
         10,
         rs::Id::TextFileNoEndLine,
         {file},
         true},
        {"height not a number",
         {"x\t1", "0\t0", "40\t1", "-"},
         10,
         rs::Id::FileLineError,
         {file, 1},
         false},
        {"header without TAB",
         {"40", "0\t0", "40\t1", "-"},
         10,
         rs::Id::FileLineError,
         {file, 1},
         false},
        {"header without volume",
         {"40\t", "0\t0", "40\t1", "-"},
         10,
         rs::Id::FileLineError,
         {file, 1},
         false},
        {"volume beyond single",
         {"40\t1e39", "0\t0", "40\t1", "-"},
         10,
         rs::Id::FileLineError,
         {file, 1},
         false},
        {"height over 25005 steps",
         {"250060\t1", "0\t0", "40\t1", "-"},
         10,
         rs::Id::FileTooManyPoints,
         {maxPoints},
         false},
        {"step of 0",
         {"40\t1", "0\t0", "40\t1", "-"},
         0,
         rs::Id::FileTooManyPoints,
         {maxPoints},
         false},
        {"first point",
         {"40\t1", "x\t0", "40\t1", "-"},
         10,
         rs::Id::FileLineError,
         {file, 2},
         true},
        {"first point without TAB",
         {"40\t1", "0", "40\t1", "-"},
         10,
         rs::Id::FileLineError,
         {file, 2},
         true},
        {"level with decimals",
         {"40\t1", "0\t0", "10.5\t1", "40\t1", "-"},
         10,
         rs::Id::FileLineError,
         {file, 3},
         true},
        {"empty line",
         {"40\t1", "0\t0", "10\t0.5", "", "-"},
         10,
         rs::Id::FileLineError,
         {file, 4},
         true},
        {"falling volume",
         {"40\t1", "0\t0", "10\t0.5", "20\t0.25", "-"},
         10,
         rs::Id::SourceTableNotRising,
         {"20", "0.25"},
         true},
        {"25006 rows",
         {"25005\t1", "0\t0", "25005\t1", "-"},
         1,
         rs::Id::FileTooManyPoints,
         {maxPoints},
         true},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const auto path = dir / "table.txt";
        WriteBytes(path, Join(c.lines, "\r\n"));
        const Opened opened = Open(path, c.step, '.');
        // The path is known only now, as each case has its own folder, so "FILE" is swapped for it
        // in a copy and the other arguments stay.
        std::vector<rs::FormatArg> args = c.args;
        for (rs::FormatArg& arg : args) {
            if (arg == rs::FormatArg(file))
                arg = path.string();
        }
        // error() may be read only on a failed outcome, so this has to stop the test first.
        ASSERT_FALSE(opened.load.outcome) << c.name;
        EXPECT_EQ(opened.load.outcome.error().id, c.id) << c.name;
        EXPECT_EQ(opened.load.outcome.error().message, rs::Format(c.id, args)) << c.name;
        EXPECT_FALSE(opened.table.IsPresent()) << c.name;
        EXPECT_EQ(opened.load.header.has_value(), c.headerKept) << c.name;
    }
}

// The example in other units opens into the same mm and m³; a level that does not come to
// whole mm is as wrong a line as a fraction of a mm.
TEST(TextTableReader, AFileInOtherUnitsIsReadIntoMillimetresAndCubicMetres) {
    using units::Length;
    using units::Volume;
    const struct {
        units::TableUnits fileUnits;
        std::vector<std::string> lines;
        std::int64_t badLine; // 0: it opens
    } cases[] = {
        {{Length::Centimetre, Volume::Litre}, {"4\t1600", "0\t0", "2.5\t1000", "4\t1600", "-"}, 0},
        {{Length::Metre, Volume::CubicMetre},
         {"0.04\t1.6", "0\t0", "0.025\t1", "0.040\t1.6", "-"},
         0},
        {{Length::Millimetre, Volume::Litre}, {"40\t1600", "0\t0", "25\t1000", "40\t1600", "-"}, 0},
        {{Length::Centimetre, Volume::Litre}, {"4\t1600", "0\t0", "2.55\t1000", "4\t1600", "-"}, 3},
        {{Length::Inch, Volume::UsGallon}, {"4\t1", "0\t0", "1\t0.5", "4\t1", "-"}, 3},
        // In mm a level stays a whole number as written.
        {{Length::Millimetre, Volume::Litre},
         {"40\t1600", "0\t0", "25.0\t1000", "40\t1600", "-"},
         3},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(units::Word(c.fileUnits.level)) + "," +
                                 std::string(units::Word(c.fileUnits.volume));
        for (const char separator : {'.', ','}) {
            std::vector<std::string> lines;
            for (const std::string& line : c.lines)
                lines.push_back(WithSeparator(line, separator));
            ScratchDir dir;
            const auto path = dir / "table.txt";
            WriteBytes(path, Join(lines, "\r\n"));
            const Opened opened = Open(path, 10, separator, c.fileUnits);
            // Lines count from 1, which leaves 0 free to mean no bad line.
            if (c.badLine) {
                ASSERT_FALSE(opened.load.outcome) << what;
                EXPECT_EQ(opened.load.outcome.error().message,
                          rs::Format(rs::Id::FileLineError, {path.string(), c.badLine}))
                    << what;
                EXPECT_FALSE(opened.table.IsPresent()) << what;
                continue;
            }
            ASSERT_TRUE(opened.load.outcome) << what << ": " << opened.load.outcome.error().message;
            EXPECT_EQ(RowTexts(opened.table), ExampleRows(separator)) << what;
            ASSERT_TRUE(opened.load.header);
            // The header comes back in mm, whatever the file holds: "4" in cm and "0.04" in m both
            // give "40".
            EXPECT_EQ(opened.load.header->heightText, "40") << what;
            EXPECT_EQ(opened.load.header->fullVolumeText, WithSeparator("1.6", separator)) << what;
            EXPECT_EQ(opened.table.Header().fullVolume, 1.6f) << what;
        }
    }
}

TEST(TextTableReader, UnreadableFileNamesTheFullFileName) {
    ScratchDir dir;
    const auto missing = dir / "missing.txt";
    // Starts with a row, so that a RowCount() of 0 below shows the failed read emptied the table
    // and did not just leave it empty.
    CalibrationTable table = TableOfPoints({{0, 0}});
    FileProgress progress;
    const TextTableLoad load = ReadTextTable(missing, 10, {'.', 6}, table, progress);
    ASSERT_FALSE(load.outcome);
    EXPECT_EQ(load.outcome.error().id, rs::Id::FileLoadError);
    EXPECT_EQ(load.outcome.error().message, rs::Format(rs::Id::FileLoadError, {missing.string()}));
    EXPECT_EQ(table.RowCount(), 0);
}

TEST(TextTableReader, AcceptsEveryLineEndAndByteOrderMark) {
    const std::string crlf = Join(kExampleLines, "\r\n");
    const std::string variants[] = {
        Join(kExampleLines, "\n"),
        Join(kExampleLines, "\r"),
        "\xEF\xBB\xBF" + crlf,
        textenc::Encode(crlf, textenc::Encoding::Utf16LE),
        textenc::Encode(crlf, textenc::Encoding::Utf16BE),
    };
    for (const std::string& bytes : variants) {
        // The files use a point and the rows a comma, so the separator sets how numbers are shown
        // and not which ones are read.
        const Opened opened = OpenBytes(bytes, 10, ',');
        ASSERT_TRUE(opened.load.outcome) << opened.load.outcome.error().message;
        EXPECT_EQ(RowTexts(opened.table), ExampleRows(','));
    }
}

TEST(TextTableReader, EitherSeparatorAndStraySemicolonsRead) {
    // The third file has semicolons before and after the numbers and after the end mark, and mixes
    // "1,6" with "1.6"; all three must give the same rows.
    const std::vector<std::string> written[] = {
        {"40\t1,6", "0\t0", "25\t1", "40\t1,6", "-"},
        {"40\t1.6", "0\t0", "25\t1", "40\t1.6", "-"},
        {"40;\t1,6;", ";0;\t;0", "25\t1;", "40\t;1.6", "-;"},
    };
    for (const char separator : {'.', ','}) {
        for (const auto& lines : written) {
            const Opened opened = OpenBytes(Join(lines, "\r\n"), 10, separator);
            ASSERT_TRUE(opened.load.outcome)
                << lines[0] << ": " << opened.load.outcome.error().message;
            EXPECT_EQ(RowTexts(opened.table), ExampleRows(separator)) << lines[0];
            EXPECT_EQ(opened.load.header->fullVolumeText, WithSeparator("1.6", separator));
        }
    }
}

// Lines after the "-" are never read; a file without it is refused (see the failures above).
TEST(TextTableReader, TheEndLineEndsTheTable) {
    std::vector<std::string> trailing = kExampleLines;
    // Either line would fail the load if it were read: the first is no point, and the second lets
    // the volume fall from 1.6 to 0.
    trailing.insert(trailing.end(), {"not a point", "50\t0"});
    const Opened ended = OpenBytes(Join(trailing, "\r\n"), 10, '.');
    ASSERT_TRUE(ended.load.outcome) << ended.load.outcome.error().message;
    EXPECT_EQ(RowTexts(ended.table), ExampleRows('.'));
}

TEST(TextTableReader, SavedTableOpensAgainWithTheSameRowsAndBytes) {
    for (const char separator : {'.', ','}) {
        // A table whose volumes have three decimals, at the step it is opened with.
        std::vector<std::string> lines = {WithSeparator("2000\t4000.000", separator)};
        for (int level = 0; level <= 2000; level += 10) {
            // The volume is level² / 1000 m³, kept as whole thousandths so that no rounding enters
            // the text: 50 gives 2500, or 2.500, and 2000 gives 4000.000, the full volume of the
            // header.
            const int thousandths = level * level;
            // Adding 1000 and dropping the first digit keeps leading zeros: a remainder of 0
            // becomes "1000" and then "000".
            lines.push_back(std::to_string(level) + "\t" + std::to_string(thousandths / 1000) +
                            separator + std::to_string(1000 + thousandths % 1000).substr(1));
        }
        lines.push_back("-");
        const std::string original = Join(lines, "\r\n");

        ScratchDir dir;
        WriteBytes(dir / "first.txt", original);
        const Opened first = Open(dir / "first.txt", 10, separator);
        ASSERT_TRUE(first.load.outcome) << first.load.outcome.error().message;
        // 2000 / 10 steps and the row at 0. The points lie on the grid, so the saved volumes can
        // equal the source.
        ASSERT_EQ(first.table.RowCount(), 201);

        FileProgress progress;
        ASSERT_TRUE(WriteTextTable(dir / "second.txt", first.load.header->heightText,
                                   first.load.header->fullVolumeText, first.table, separator,
                                   progress));
        // Byte equality also holds the writer to CR LF, whole levels, the given separator, three
        // decimals and the closing "-".
        EXPECT_EQ(ReadBytes(dir / "second.txt"), original);

        const Opened second = Open(dir / "second.txt", 10, separator);
        ASSERT_TRUE(second.load.outcome) << second.load.outcome.error().message;
        EXPECT_EQ(RowTexts(second.table), RowTexts(first.table));
        // The row texts are rounded; this compares the stored volumes themselves.
        for (int i = 0; i < 201; ++i)
            EXPECT_EQ(second.table.Volume(i), first.table.Volume(i));
    }
}

TEST(TextTableReader, ProgressRunsOverTheLinesAndIsHiddenOnEveryOutcome) {
    ScratchDir dir;
    WriteBytes(dir / "good.txt", Join(kExampleLines, "\r\n"));
    WriteBytes(dir / "bad.txt", Join({"40\t1", "0\t0", "x\t1", "-"}, "\r\n"));

    CalibrationTable table;
    RecordingProgress good;
    ASSERT_TRUE(ReadTextTable(dir / "good.txt", 10, {'.', 6}, table, good).outcome);
    EXPECT_EQ(good.caption, rs::Text(rs::Id::ReadingFile));
    // The maximum counts the header and "-" too. The positions go from 2 straight to that 5, so
    // there is no call for each line.
    EXPECT_EQ(good.maximum, 5);
    EXPECT_EQ(good.positions, (std::vector<int>{0, 1, 2, 5}));
    EXPECT_TRUE(good.hidden);

    RecordingProgress bad;
    ASSERT_FALSE(ReadTextTable(dir / "bad.txt", 10, {'.', 6}, table, bad).outcome);
    EXPECT_TRUE(bad.hidden);
}

// The top is the larger of the height and the last level: 40 and 50 give 50, 45 and 40 give 45.
TEST(TextTableReader, TheTopIsTheHigherOfTheHeightAndTheLastRow) {
    // A tilted tank's rows run above its diameter, which the header holds.
    const Opened tilted = OpenBytes("40\t2\r\n0\t0\r\n25\t1\r\n50\t2\r\n-\r\n", 10, '.');
    ASSERT_TRUE(tilted.load.outcome) << tilted.load.outcome.error().message;
    EXPECT_EQ(rowtext::Rows(tilted.table).back().level, "50");
    EXPECT_EQ(tilted.table.Header().maxLevel, 50.0f);
    EXPECT_EQ(tilted.load.header->heightText, "40"); // the file's header is kept as it is
    // Rows below the height leave the height as the top.
    const Opened level = OpenBytes("45\t2\r\n0\t0\r\n25\t1\r\n40\t2\r\n-\r\n", 10, '.');
    ASSERT_TRUE(level.load.outcome) << level.load.outcome.error().message;
    EXPECT_EQ(level.table.Header().maxLevel, 45.0f);
}

TEST(TextTableReader, AFileLargerThanAnyTableIsNotRead) {
    ScratchDir dir;
    std::string huge = "2000\t12.5\r\n";
    // Adds rows of 9 bytes until the bound is passed, so the file is over it by at most 9 bytes.
    while (huge.size() <= kMaxTextFileBytes)
        huge += "0\t0.000\r\n";
    WriteBytes(dir / "huge.txt", huge);
    const Opened opened = Open(dir / "huge.txt", 10, '.');
    ASSERT_FALSE(opened.load.outcome);
    // The file has no "-" either, but the size comes first: the message is NotATableFile and not
    // TextFileNoEndLine.
    EXPECT_EQ(
        opened.load.outcome.error().message,
        rs::Format(rs::Id::NotATableFile, {(dir / "huge.txt").string(), std::int64_t{25005}}));
    EXPECT_EQ(opened.table.RowCount(), 0);
#if defined(__unix__)
    // A device without end is read only up to the bound.
    const Opened zero = Open("/dev/zero", 10, '.');
    ASSERT_FALSE(zero.load.outcome);
    EXPECT_EQ(zero.load.outcome.error().id, rs::Id::NotATableFile);
#endif
}

TEST(TextTableReader, AnEmptyFileNameIsAMessage) {
    // An empty name ends like a missing file: an outcome with FileLoadError, not an exception.
    const Opened opened = Open("", 10, '.');
    ASSERT_FALSE(opened.load.outcome);
    EXPECT_EQ(opened.load.outcome.error().id, rs::Id::FileLoadError);
}
