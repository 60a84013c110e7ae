#pragma once
// A file's full name for a message: the name as given where there is no current folder to
// complete it from.

#include <filesystem>
#include <string>
#include <system_error>

inline std::string FullName(const std::filesystem::path& file) {
    std::error_code error;
    const auto full = std::filesystem::absolute(file, error);
    return error ? file.string() : full.string();
}
