#pragma once
// Helpers shared by the table-file tests: a scratch folder, whole-file bytes, number texts in
// either locale, and a progress window that records what it was told.

#include "files/FileProgress.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder for one test, removed with its contents afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);

// The text with every "." replaced by `decimalSeparator`.
std::string WithSeparator(std::string_view text, char decimalSeparator);

struct RecordingProgress : FileProgress {
    void Show(const std::string& shownCaption, int shownMaximum) override;
    void SetPosition(int position) override { positions.push_back(position); }
    void Hide() override { hidden = true; }

    std::string caption;
    int maximum = -1;
    std::vector<int> positions;
    bool hidden = false;
};
