/*
 * Bodies of the helpers the file tests lean on; files are opened in binary both ways, so the bytes
 * a test compares are the bytes on disk.
 */
#include "tests/files/TestFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

ScratchDir::ScratchDir() {
    // Null when no test is running, hence the fallback name below.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::random_device random;
    // The random number keeps two runs of the same test out of each other's folder.
    path_ = std::filesystem::temp_directory_path() /
            ("livex-files-" + std::string(test ? test->name() : "test") + "-" +
             std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // remove_all without an error_code can throw, and a throw from a destructor would end the
    // whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string WithSeparator(std::string_view text, char decimalSeparator) {
    std::string out(text);
    for (char& c : out) {
        if (c == '.')
            c = decimalSeparator;
    }
    return out;
}

void RecordingProgress::Show(const std::string& shownCaption, int shownMaximum) {
    caption = shownCaption;
    maximum = shownMaximum;
}
