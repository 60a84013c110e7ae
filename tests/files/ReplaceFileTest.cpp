/*
 * Checks that replacing a file either succeeds completely or leaves the old contents as they were.
 * ReplaceFileContents returns nothing on success and a reason on failure, so ASSERT_FALSE here
 * means that the save worked. The failures are provoked through the file system itself.
 */
#include "ReplaceFile.h"

#include "TestFiles.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <system_error>

#if defined(__unix__)
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// The expected reason is taken from the system's own text for the error code, so the tests do not
// depend on its wording.
std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

} // namespace

TEST(ReplaceFile, CreatesAndReplacesLeavingNoTemporaryFile) {
    ScratchDir dir;
    const auto target = dir / "table.txt";
    ASSERT_FALSE(ReplaceFileContents(target, "first"));
    EXPECT_EQ(ReadBytes(target), "first");
    ASSERT_FALSE(ReplaceFileContents(target, "second, longer"));
    EXPECT_EQ(ReadBytes(target), "second, longer");
    ASSERT_FALSE(ReplaceFileContents(target, ""));
    EXPECT_EQ(ReadBytes(target), "");
    // The single entry is the target, so no temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(ReplaceFile, MissingFolderGivesTheSystemReason) {
    ScratchDir dir;
    const auto reason = ReplaceFileContents(dir / "no such folder" / "table.txt", "x");
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find(SystemReason(ENOENT)), std::string::npos) << *reason;
    EXPECT_NE(reason->find("table.txt"), std::string::npos) << *reason;
}

TEST(ReplaceFile, FailedSaveLeavesTheOldFileByteIdentical) {
    const std::string old = "2000\t12,500\r\n0\t0,000\r\n-\r\n";
    ScratchDir dir;
    const auto target = dir / "table.txt";

    // The temporary file cannot be created where a folder of its name stands.
    WriteBytes(target, old);
    std::filesystem::create_directory(dir / "table.txt.tmp");
    auto reason = ReplaceFileContents(target, "new");
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find(SystemReason(EISDIR)), std::string::npos) << *reason;
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "table.txt.tmp"));
    // Removed so that the next failure can come only from the target's permissions.
    std::filesystem::remove(dir / "table.txt.tmp");

    // A read-only file is not replaced.
    std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // On POSIX a rename needs write permission for the folder, not for the file it replaces, so
    // the rename alone would not refuse this.
    reason = ReplaceFileContents(target, "new");
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find(SystemReason(EACCES)), std::string::npos) << *reason;
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_FALSE(std::filesystem::exists(dir / "table.txt.tmp"));
}

#if defined(__unix__)
TEST(ReplaceFile, FullDiskMidwayLeavesTheOldFileAndNoTemporary) {
    const std::string old = "old table";
    ScratchDir dir;
    const auto target = dir / "table.txt";
    WriteBytes(target, old);

    // A file-size limit makes the write fail part of the way, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; ignored, it lets the write fail with EFBIG.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto reason = ReplaceFileContents(target, std::string(100000, 'x'));
    // The limit holds for the whole process, so it is restored before any check can leave the
    // test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find(SystemReason(EFBIG)), std::string::npos) << *reason;
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_FALSE(std::filesystem::exists(dir / "table.txt.tmp"));
}
#endif
