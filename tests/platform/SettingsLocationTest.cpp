#include "platform/SettingsLocation.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsLocation : public testing::Test {
protected:
    SettingsLocation()
        : root_(std::filesystem::temp_directory_path() /
                ("livex_location_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(program_);
        std::ofstream(program_ / "table.ini", std::ios::binary) << "[General]\r\nLANGUAGE=EN\r\n";
    }
    ~SettingsLocation() override { std::filesystem::remove_all(root_); }

    const std::filesystem::path root_;
    const std::filesystem::path program_ = root_ / "usr" / "lib" / "livex";
    const std::filesystem::path config_ = root_ / "home" / ".config";
};

} // namespace

TEST_F(SettingsLocation, AProgramThatOwnsItsFolderKeepsItsSettingsThere) {
    EXPECT_EQ(ChooseSettingsFile(program_, true, config_), program_ / "table.ini");
    EXPECT_FALSE(std::filesystem::exists(config_));
    // The running test's own folder can be written to.
    EXPECT_EQ(SettingsFile(root_), root_ / "table.ini");
}

TEST_F(SettingsLocation, AnInstalledProgramKeepsThemInACopyInTheUsersFolder) {
    const auto own = config_ / "livex" / "table.ini";
    EXPECT_EQ(ChooseSettingsFile(program_, false, config_), own);
    EXPECT_EQ(ReadAll(own), "[General]\r\nLANGUAGE=EN\r\n");

    // The copy is made once: the user's changes stay when the shipped file changes.
    std::ofstream(own, std::ios::binary) << "[General]\r\nLANGUAGE=RU\r\n";
    std::ofstream(program_ / "table.ini", std::ios::binary) << "[General]\r\n";
    EXPECT_EQ(ChooseSettingsFile(program_, false, config_), own);
    EXPECT_EQ(ReadAll(own), "[General]\r\nLANGUAGE=RU\r\n");
}

TEST_F(SettingsLocation, WithoutRoomForACopyTheShippedFileIsUsed) {
    // A file where the configuration folder should be: no folder can be made there.
    std::filesystem::create_directories(config_.parent_path());
    std::ofstream(config_) << "not a folder";
    EXPECT_EQ(ChooseSettingsFile(program_, false, config_), program_ / "table.ini");
    EXPECT_EQ(ChooseSettingsFile(program_, false, {}), program_ / "table.ini");

    // Nothing shipped: the user's file starts empty, with every setting at its default.
    std::filesystem::remove(config_);
    std::filesystem::remove(program_ / "table.ini");
    const auto own = config_ / "livex" / "table.ini";
    EXPECT_EQ(ChooseSettingsFile(program_, false, config_), own);
    EXPECT_FALSE(std::filesystem::exists(own));
}

TEST_F(SettingsLocation, AReaderFindsTheSettingsWithoutMakingTheUsersCopy) {
    const auto shipped = program_ / "table.ini";
    const auto own = config_ / "livex" / "table.ini";
    // Before the window's first start an installed program has no copy: the shipped file is
    // read, and no folder or copy appears.
    EXPECT_EQ(ChooseExistingSettingsFile(program_, false, config_), shipped);
    EXPECT_FALSE(std::filesystem::exists(config_));
    EXPECT_EQ(ChooseExistingSettingsFile(program_, true, config_), shipped);
    EXPECT_EQ(ChooseExistingSettingsFile(program_, false, {}), shipped);

    // Once the copy exists it holds the user's settings.
    ASSERT_EQ(ChooseSettingsFile(program_, false, config_), own);
    EXPECT_EQ(ChooseExistingSettingsFile(program_, false, config_), own);
    EXPECT_EQ(ChooseExistingSettingsFile(program_, true, config_), shipped);
    EXPECT_EQ(ExistingSettingsFile(root_), root_ / "table.ini");
}
