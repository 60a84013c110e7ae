/*
 * Checks the reading and writing of ini files against exact bytes on disk. A test usually puts a
 * file in its own folder, builds an IniFile on the path, calls it, and compares either the values
 * returned or the whole file afterwards. Reading follows the Windows habits for case, quotes and
 * repeated sections. Writing must change one key and leave the rest of the file as it is at that
 * moment, with its encoding, line ends and link.
 */
#include "platform/IniFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // The process id and the test's name keep runs in parallel apart, and leftovers under the same
    // name are removed first. The ini file itself is only named here, not made, which the test for
    // a missing file needs.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("livex_ini_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "table.ini";
    }
    void TearDown() override {
        // The owner's rights come back first, because a folder without them could not be emptied.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    // Binary mode keeps CR LF as written. The temporary stream closes at the end of the statement,
    // so the bytes are in the file before the next line reads it.
    void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    // Returns the raw bytes, so a comparison also covers line ends, the byte-order mark and the
    // encoding.
    std::string Get() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
    fs::path path_;
};

} // namespace

TEST_F(IniFileTest, NamesMatchWithoutCaseAndFirstMatchWins) {
    // The spaces around "ru" and the quotes around the text do not belong to the values.
    // LANGUAGE=EN comes second for the same key and is passed over.
    Put("[general]\r\nlanguage = ru \r\nLANGUAGE=EN\r\n[Strings]\r\nTXT1=\"Quoted\"\r\n"
        "RU_TXT2=\r\n[GENERAL]\r\nKPrecision=3\r\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("General", "Language", ""), "ru");
    EXPECT_EQ(ini.ReadString("STRINGS", "txt1", ""), "Quoted");
    EXPECT_TRUE(ini.ValueExists("Strings", "ru_txt2"));
    // A key with nothing after the sign exists and reads as empty; the default is for a key that
    // is missing.
    EXPECT_EQ(ini.ReadString("Strings", "RU_TXT2", "default"), "");
    EXPECT_FALSE(ini.ValueExists("Strings", "TXT2"));
    EXPECT_EQ(ini.ReadString("Strings", "TXT2", "default"), "default");
    // Only the first [General] section is looked at, as Windows does.
    EXPECT_EQ(ini.ReadInteger("General", "KPrecision", 6), 6);
}

// All sections at once agree with the section names and ReadSection, except that a repeated
// name is listed again with its own keys; keys above the first section belong to none.
TEST_F(IniFileTest, SectionsListsEverySectionWithItsKeysInFileOrder) {
    // The input mixes a key above any section, a comment, an empty section and a name repeated in
    // other letters, so three sections are expected and neither "stray" nor the note appears.
    Put("stray=1\r\n[TMainForm]\r\nCaption = Main \r\n; note\r\nCreate.Hint=\"Make\"\r\n\r\n"
        "[Empty]\r\n[tmainform]\r\nCaption=Again\r\n");
    const IniFile ini(path_);
    const auto sections = ini.Sections();
    ASSERT_EQ(sections.size(), 3u);
    std::vector<std::string> names;
    for (const IniFile::Section& section : sections)
        names.push_back(section.name);
    EXPECT_EQ(names, ini.SectionNames());
    // ReadSection finds the first section of the name, so it agrees with entry 0 and not with the
    // repeated one at entry 2.
    EXPECT_EQ(sections[0].values, ini.ReadSection("TMainForm"));
    EXPECT_EQ(sections[0].values, (std::vector<std::pair<std::string, std::string>>{
                                      {"Caption", "Main"}, {"Create.Hint", "Make"}}));
    EXPECT_TRUE(sections[1].values.empty());
    EXPECT_EQ(sections[2].values,
              (std::vector<std::pair<std::string, std::string>>{{"Caption", "Again"}}));
}

TEST_F(IniFileTest, ReadIntegerFallsBackOnNonIntegers) {
    // Hexadecimal is read, so 0x10 gives 16, and 70000 shows that the range is wider than 16 bits.
    // The value 1.5 is not cut to 1, and 99999999999 does not fit 32 bits; both give the default,
    // as do letters and an empty value.
    Put("[Index]\nIDX1=5\nIDX2=abc\nIDX3=\nIDX4=70000\nIDX5=-1\nIDX6=0x10\nIDX7=1.5\n"
        "IDX8=99999999999\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("Index", "IDX1", 0), 5);
    EXPECT_EQ(ini.ReadInteger("Index", "IDX2", 0), 0);
    EXPECT_EQ(ini.ReadInteger("Index", "IDX3", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Index", "IDX4", 0), 70000);
    EXPECT_EQ(ini.ReadInteger("Index", "IDX5", 0), -1);
    EXPECT_EQ(ini.ReadInteger("Index", "IDX6", 0), 16);
    EXPECT_EQ(ini.ReadInteger("Index", "IDX7", 0), 0);
    EXPECT_EQ(ini.ReadInteger("Index", "IDX8", 0), 0);
    EXPECT_EQ(ini.ReadInteger("Index", "IDX9", 42), 42);
}

TEST_F(IniFileTest, WriteChangesOnlyItsLineAndKeepsEverythingElse) {
    const std::string before = "; comment\r\n[General]\r\nLANGUAGE=RU\r\nKPrecision=6\r\n\r\n"
                               "[Strings]\r\nTXT1=Цилиндр\r\n";
    Put(before);
    IniFile ini(path_);
    // The key is found without regard to case, but its line is written with the caller's spelling:
    // KPrecision=6 becomes kprecision=4.
    ASSERT_TRUE(ini.WriteString("general", "kprecision", "4"));
    EXPECT_EQ(Get(), "; comment\r\n[General]\r\nLANGUAGE=RU\r\nkprecision=4\r\n\r\n"
                     "[Strings]\r\nTXT1=Цилиндр\r\n");
    // A new key goes after the last key of its section and before the blank line that closes it. A
    // new section goes to the end of the file with a blank line ahead of it.
    ASSERT_TRUE(ini.WriteInteger("General", "TIME_INTERVAL", 7000));
    ASSERT_TRUE(ini.WriteString("Other", "A", "b"));
    EXPECT_EQ(Get(),
              "; comment\r\n[General]\r\nLANGUAGE=RU\r\nkprecision=4\r\n"
              "TIME_INTERVAL=7000\r\n\r\n[Strings]\r\nTXT1=Цилиндр\r\n\r\n[Other]\r\nA=b\r\n");
    // A new object has to load the value from disk, so this is not an answer from the first one's
    // memory.
    EXPECT_EQ(IniFile(path_).ReadInteger("General", "TIME_INTERVAL", 0), 7000);
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedOnFirstWrite) {
    IniFile ini(path_);
    EXPECT_FALSE(ini.SectionExists("General"));
    EXPECT_EQ(ini.ReadString("General", "LANGUAGE", "x"), "x");
    // Reading must not create the file; the first write does, with CR LF line ends.
    EXPECT_FALSE(fs::exists(path_));
    ASSERT_TRUE(ini.WriteString("General", "LANGUAGE", "RU"));
    EXPECT_EQ(Get(), "[General]\r\nLANGUAGE=RU\r\n");
}

TEST_F(IniFileTest, Windows1251FileIsReadAndWrittenBackInItsEncoding) {
    // "[Strings]\nTXT1=Цистерна\n" with the name in Windows-1251, LF line ends.
    Put("[Strings]\nTXT1=\xD6\xE8\xF1\xF2\xE5\xF0\xED\xE0\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Strings", "TXT1", ""), "Цистерна");
    // The added line follows the file: the text is given in UTF-8 and stored as one byte a letter,
    // D8 E0 F0, and ends in LF like the others.
    ASSERT_TRUE(ini.WriteString("Strings", "TXT2", "Шар"));
    EXPECT_EQ(Get(), "[Strings]\nTXT1=\xD6\xE8\xF1\xF2\xE5\xF0\xED\xE0\nTXT2=\xD8\xE0\xF0\n");
}

TEST_F(IniFileTest, FailedWriteReportsAndLeavesTheFileAlone) {
    Put("[General]\r\nKPrecision=6\r\n");
    IniFile ini(path_);
    // The folder stays writable, so renaming a new file over this one would succeed. The write has
    // to heed the file's own permission.
    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::remove);
    const auto written = ini.WriteString("General", "KPrecision", "2");
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().message.empty());
    EXPECT_EQ(Get(), "[General]\r\nKPrecision=6\r\n");
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFailsWithAReason) {
    // The missing folder is not made by the write; it is reported as a failure.
    IniFile ini(dir_ / "no-such-folder" / "table.ini");
    const auto written = ini.WriteString("General", "LANGUAGE", "RU");
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().message.empty());
}

TEST_F(IniFileTest, WriteKeepsWhatOthersChangedInTheFileMeanwhile) {
    Put("[General]\r\nKPrecision=6\r\nTIME_INTERVAL=7000\r\n[Strings]\r\nTXT1=Цилиндр\r\n");
    // Loaded here, before the file changes below, so the object holds an outdated copy when it
    // writes.
    IniFile ini(path_);
    // The user edits the file while the program runs: a new period and a new type.
    Put("[General]\r\nKPrecision=6\r\nTIME_INTERVAL=3000\r\n[Strings]\r\nTXT1=Цилиндр\r\n"
        "TXT2=Шар\r\n");
    // The write has to start from the file as it is now. Starting from the loaded copy would bring
    // back 7000 and drop TXT2.
    ASSERT_TRUE(ini.WriteString("General", "KPrecision", "4"));
    EXPECT_EQ(Get(), "[General]\r\nKPrecision=4\r\nTIME_INTERVAL=3000\r\n[Strings]\r\n"
                     "TXT1=Цилиндр\r\nTXT2=Шар\r\n");
    // The write also renews what the object holds, so a key it had not loaded can be read.
    EXPECT_EQ(ini.ReadString("Strings", "TXT2", ""), "Шар");

    // Deleted meanwhile: the write makes a file of its key alone, as on a first write.
    fs::remove(path_);
    // The keys known from before must not return with the new file.
    ASSERT_TRUE(ini.WriteString("General", "LANGUAGE", "EN"));
    EXPECT_EQ(Get(), "[General]\r\nLANGUAGE=EN\r\n");
}

TEST_F(IniFileTest, WriteLeavesEveryOtherLineByteForByte) {
    // Windows-1251 with the one byte the code page lacks (0x98), a lone CR, LF and CR LF
    // line ends, and a last line without an end.
    const std::string before = "[General]\r\nLANGUAGE=\r\n[Desc]\rTXT1=\xC4\x98\xE0\n"
                               "TXT2=\xD8\xE0\xF0\r\n[Other]\r\nA=1";
    Put(before);
    IniFile ini(path_);
    // Byte 0x98 would not survive decoding and encoding again, so the lines not written to have to
    // be copied as bytes, each with the line end it had.
    ASSERT_TRUE(ini.WriteString("General", "LANGUAGE", "RU"));
    EXPECT_EQ(Get(), "[General]\r\nLANGUAGE=RU\r\n[Desc]\rTXT1=\xC4\x98\xE0\n"
                     "TXT2=\xD8\xE0\xF0\r\n[Other]\r\nA=1");
    // The last line has no end, so one must be added before the new key, or the two would run
    // together as A=1B=.
    ASSERT_TRUE(ini.WriteString("Other", "B", "Шар"));
    EXPECT_EQ(Get(), "[General]\r\nLANGUAGE=RU\r\n[Desc]\rTXT1=\xC4\x98\xE0\n"
                     "TXT2=\xD8\xE0\xF0\r\n[Other]\r\nA=1\r\nB=\xD8\xE0\xF0\r\n");

    // UTF-8 with a byte-order mark keeps it.
    Put("\xEF\xBB\xBF[General]\nKPrecision=6\n");
    // The mark stands right before [General]; the section has to be found behind it, or the key
    // would be added a second time and not changed in place.
    ASSERT_TRUE(IniFile(path_).WriteString("General", "KPrecision", "3"));
    EXPECT_EQ(Get(), "\xEF\xBB\xBF[General]\nKPrecision=3\n");
}

TEST_F(IniFileTest, SettingsAreWrittenThroughALinkAndNotIntoSomethingElse) {
    const auto real = dir_ / "real.ini";
    std::ofstream(real, std::ios::binary) << "[General]\r\nKPrecision=6\r\n";
    fs::create_symlink(real, path_);
    ASSERT_TRUE(IniFile(path_).WriteString("General", "KPrecision", "4"));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Get(), "[General]\r\nKPrecision=4\r\n");

    // Removes the link and not the file it leads to, which frees the name for a folder.
    fs::remove(path_);
    fs::create_directory(path_);
    const auto written = IniFile(path_).WriteString("General", "KPrecision", "4");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find("table.ini"), std::string::npos)
        << written.error().message;
}
