/*
 * Checks the bytes WriteTextTable leaves on disk: a header of height and full volume, the rows,
 * then "-", in CR LF lines. Tables come from TableOfPoints, and the height and full volume go in
 * as texts beside them. The later tests check that a refused save leaves the old file as it was,
 * and which progress calls a save makes.
 */
#include "files/TextTableWriter.h"

#include "core/Rs.h"
#include "tests/common/TestTables.h"
#include "tests/files/TestFiles.h"

#include <gtest/gtest.h>

TEST(TextTableWriter, WritesHeaderRowsAndTerminatorWithThreeDecimalsInBothLocales) {
    const CalibrationTable table = TableOfPoints({{0, 0}, {10, 0.123456}, {20, 0.2}});
    for (const char separator : {'.', ','}) {
        ScratchDir dir;
        FileProgress progress;
        // The full volume text is read as a number and written anew, so "12.5" becomes "12.500";
        // the height text goes in as given.
        ASSERT_TRUE(WriteTextTable(dir / "t.txt", "2000", WithSeparator("12.5", separator), table,
                                   separator, progress));
        EXPECT_EQ(ReadBytes(dir / "t.txt"),
                  WithSeparator("2000\t12.500\r\n0\t0.000\r\n10\t0.123\r\n20\t0.200\r\n-\r\n",
                                separator));
    }
}

TEST(TextTableWriter, VolumesKeepTheirThirdDecimalAboveTenThousandCubicMetres) {
    // In single precision 20000.0012 would become 20000.001953125 and be written 20000.002.
    const CalibrationTable table = TableOfPoints({{0, 20000.0012}});
    ScratchDir dir;
    FileProgress progress;
    ASSERT_TRUE(WriteTextTable(dir / "t.txt", "100", "20000.0012", table, '.', progress));
    EXPECT_EQ(ReadBytes(dir / "t.txt"), "100\t20000.001\r\n0\t20000.001\r\n-\r\n");
}

TEST(TextTableWriter, HeightTextIsWrittenUnchangedInTheAnsiCodePage) {
    const CalibrationTable table = TableOfPoints({{0, 0.5}});
    ScratchDir dir;
    FileProgress progress;
    // The height is not read as a number, so "мм" passes; each of its letters is one byte in the
    // file.
    ASSERT_TRUE(WriteTextTable(dir / "t.txt", "2000,5 мм", "1", table, ',', progress));
    EXPECT_EQ(ReadBytes(dir / "t.txt"), "2000,5 \xEC\xEC\t1,000\r\n0\t0,500\r\n-\r\n");
}

TEST(TextTableWriter, TextThatIsNotANumberFailsBeforeAnythingIsWritten) {
    struct Case {
        const char* fullVolume;
        const char* rejected;
    };
    // The separator is a comma, so "12.5" is refused here, though the reader takes either
    // separator.
    const Case cases[] = {{"", ""}, {"12.5", "12.5"}, {"12,5 м3", "12,5 м3"}};
    for (const Case& c : cases) {
        const CalibrationTable table = TableOfPoints({{0, 1.0}});
        ScratchDir dir;
        // An old file in place shows whether the refused save touched it.
        WriteBytes(dir / "t.txt", "old");
        RecordingProgress progress;
        const auto written =
            WriteTextTable(dir / "t.txt", "100", c.fullVolume, table, ',', progress);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().id, rs::Id::NotANumber);
        EXPECT_EQ(written.error().message,
                  rs::Format(rs::Id::NotANumber, {std::string(c.rejected)}));
        EXPECT_EQ(ReadBytes(dir / "t.txt"), "old");
        EXPECT_TRUE(progress.hidden);
    }
}

TEST(TextTableWriter, FailedSaveReturnsTheReasonAndKeepsTheOldFile) {
    const CalibrationTable table = TableOfPoints({{0, 0.5}});
    ScratchDir dir;
    WriteBytes(dir / "t.txt", "old");
    // The folder stays writable, so it is the file's own permission that must stop the save.
    std::filesystem::permissions(dir / "t.txt", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove); // read-only
    FileProgress progress;
    const auto written = WriteTextTable(dir / "t.txt", "100", "1", table, '.', progress);
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find("t.txt"), std::string::npos) << written.error().message;
    EXPECT_EQ(ReadBytes(dir / "t.txt"), "old");

    // A missing folder must fail the save too.
    EXPECT_FALSE(WriteTextTable(dir / "missing" / "t.txt", "100", "1", table, '.', progress));
}

TEST(TextTableWriter, ProgressRunsOverTheRows) {
    const CalibrationTable table = TableOfPoints({{0, 0}, {1, 1}});
    ScratchDir dir;
    RecordingProgress progress;
    ASSERT_TRUE(WriteTextTable(dir / "t.txt", "1", "1", table, '.', progress));
    EXPECT_EQ(progress.caption, rs::Text(rs::Id::SavingFile));
    // One more than the two rows, whose positions are 0 and 1.
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 1}));
    EXPECT_TRUE(progress.hidden);
}
