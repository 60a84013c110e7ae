/*
 * Checks that ReplaceFileContents swaps a file's whole contents or leaves the old file as it was.
 * The tests prepare a target in a folder of their own, call the function, and then look at the
 * contents, the kind and permissions of the target, and the number of entries, where a forgotten
 * temporary file would show. Refusals must name the target and give the system's reason or say
 * that it is not a regular file.
 */
#include "platform/ReplaceFile.h"

#include "core/Rs.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <system_error>

#if defined(__unix__)
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed with its contents afterwards.
class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named by process and test, so that tests running at the same time do not count each
        // other's files in Entries.
        dir_ = fs::temp_directory_path() /
               ("livex_replace_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void Put(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string Get(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts the folder's direct entries, hidden names included, so a leftover temporary file is
    // noticed whatever it is called.
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
};

// The wording the error messages are expected to carry for an errno value, taken from the system
// so that no text is fixed here.
std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

} // namespace

TEST_F(ReplaceFileTest, CreatesAndReplacesLeavingNoTemporaryFile) {
    const auto target = dir_ / "table.txt";
    ASSERT_TRUE(ReplaceFileContents(target, "first"));
    EXPECT_EQ(Get(target), "first");
    ASSERT_TRUE(ReplaceFileContents(target, "second, longer"));
    EXPECT_EQ(Get(target), "second, longer");
    // Empty contents are a valid replacement: the file stays and has no bytes, with nothing left
    // of the longer text before.
    ASSERT_TRUE(ReplaceFileContents(target, ""));
    EXPECT_EQ(Get(target), "");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplaceFileTest, MissingFolderGivesTheSystemReason) {
    const auto written = ReplaceFileContents(dir_ / "no such folder" / "table.txt", "x");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find(SystemReason(ENOENT)), std::string::npos)
        << written.error().message;
    EXPECT_NE(written.error().message.find("table.txt"), std::string::npos)
        << written.error().message;
}

TEST_F(ReplaceFileTest, ReadOnlyFileIsNotReplaced) {
    const auto target = dir_ / "table.txt";
    Put(target, "old");
    // Renaming over a file needs rights on the folder only, and those are still there. The refusal
    // has to come from looking at the file's own mode.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::remove);
    const auto written = ReplaceFileContents(target, "new");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find(SystemReason(EACCES)), std::string::npos)
        << written.error().message;
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplaceFileTest, KeepsThePermissionsOfTheFileItReplaces) {
    const auto target = dir_ / "table.txt";
    Put(target, "old");
    // Owner-only access is narrower than what a new file usually gets, so permissions not carried
    // over from the old file would be seen.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(ReplaceFileContents(target, "new"));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

#if defined(__unix__)
TEST_F(ReplaceFileTest, WritesThroughALinkAndKeepsTheLink) {
    // The real file lies in another folder than the link, so a replacement made beside the link
    // would miss it and overwrite the link instead.
    const auto target = dir_ / "tables" / "real.txt";
    fs::create_directories(target.parent_path());
    Put(target, "old");
    const auto link = dir_ / "link.txt";
    fs::create_symlink(target, link);
    ASSERT_TRUE(ReplaceFileContents(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get(target), "new");
}

TEST_F(ReplaceFileTest, RefusesWhatIsNotARegularFileNamingIt) {
    const auto fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = dir_ / "folder";
    fs::create_directory(folder);
    const auto linkToFifo = dir_ / "to-pipe.txt";
    fs::create_symlink(fifo, linkToFifo);
    // The link to the FIFO is refused under the name the caller gave, not under that of the FIFO.
    // Writing to /dev/null would succeed and lose the data, so the kind of the target must be
    // checked and not the outcome of the write.
    for (const fs::path& target : {fifo, folder, linkToFifo, fs::path("/dev/null")}) {
        const auto written = ReplaceFileContents(target, "new");
        ASSERT_FALSE(written) << target;
        EXPECT_EQ(written.error().id, rs::Id::NotARegularFile);
        EXPECT_EQ(written.error().message, rs::Format(rs::Id::NotARegularFile, {target.string()}));
    }
    // Refusing is not enough: the targets must still be what they were, and not have been replaced
    // by regular files.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_symlink(linkToFifo));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(ReplaceFileTest, TemporaryNamesNeitherCollideNorFollowPlantedLinks) {
    // A user's own file of the obvious temporary name stays, and a link planted there is
    // not followed into another file.
    const auto target = dir_ / "out.txt";
    Put(dir_ / "out.txt.tmp", "mine");
    ASSERT_TRUE(ReplaceFileContents(target, "table"));
    EXPECT_EQ(Get(dir_ / "out.txt.tmp"), "mine");
    // Frees the name so that a link can take its place for the second half.
    fs::remove(dir_ / "out.txt.tmp");
    Put(dir_ / "victim.txt", "victim");
    fs::create_symlink(dir_ / "victim.txt", dir_ / "out.txt.tmp");
    ASSERT_TRUE(ReplaceFileContents(target, "table again"));
    // Had the temporary file been opened through the link, the new table would now stand in this
    // file.
    EXPECT_EQ(Get(dir_ / "victim.txt"), "victim");
    EXPECT_EQ(Get(target), "table again");
    EXPECT_EQ(Entries(), 3u); // out.txt, the link, victim.txt
}

TEST_F(ReplaceFileTest, FullDiskMidwayLeavesTheOldFileAndNoTemporary) {
    const std::string old = "old table";
    const auto target = dir_ / "table.txt";
    Put(target, old);

    // A file-size limit makes the write fail part of the way, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // fail with EFBIG, which the function can report.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since an ordinary process may raise that one again but not
    // the hard limit. 1000 bytes are enough for the old file and far too few for the 100000
    // written.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto written = ReplaceFileContents(target, std::string(100000, 'x'));
    // The limit holds for the whole process, so it is lifted before the checks, which may print or
    // return early; the signal's handling follows in that order, so no write meets the limit with
    // the default action.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find(SystemReason(EFBIG)), std::string::npos)
        << written.error().message;
    EXPECT_EQ(Get(target), old);
    EXPECT_EQ(Entries(), 1u);
}
#endif
