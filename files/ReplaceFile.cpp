/*
 * Replaces a file by writing a neighbouring ".tmp" file and renaming it over the target, so the
 * old contents stay until the new ones are complete. One error code runs through the steps, and
 * each is skipped once it is set. The caller gets nothing on success, else the target's name with
 * the reason.
 */
#include "ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace {

std::string Reason(const std::filesystem::path& target, const std::error_code& error) {
    return target.string() + ": " + error.message();
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Writes the whole file; the first error wins, including the one a full disk reports on close.
std::error_code WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::FILE* stream = std::fopen(file.string().c_str(), "wb");
    if (!stream)
        return LastError();
    errno = 0;
    std::error_code error;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
        error = LastError();
    // Buffered bytes may reach the disk only now, so closing can fail after a good write; an
    // earlier error is kept.
    if (std::fclose(stream) != 0 && !error)
        error = LastError();
    return error;
}

} // namespace

std::optional<std::string> ReplaceFileContents(const std::filesystem::path& target,
                                               std::string_view bytes) {
    std::error_code error;
    const auto existing = std::filesystem::status(target, error);
    const bool exists = std::filesystem::exists(existing);
    // A rename may succeed over a read-only file, as it changes the folder and not the file, so
    // write protection is tested here.
    if (exists && std::filesystem::is_regular_file(existing) &&
        (existing.permissions() & std::filesystem::perms::owner_write) ==
            std::filesystem::perms::none) {
        return Reason(target, std::make_error_code(std::errc::permission_denied));
    }

    std::filesystem::path temporary = target;
    temporary += ".tmp";
    error = WriteWholeFile(temporary, bytes);
    std::error_code ignored;
    // The replacement keeps the old file's permissions where the file system allows it.
    if (!error && exists)
        std::filesystem::permissions(temporary, existing.permissions(), ignored);
    if (!error)
        std::filesystem::rename(temporary, target, error);
    if (!error)
        return std::nullopt;
    // Clears away a partial file, but spares a folder of that name, which remove would delete if
    // empty.
    if (!std::filesystem::is_directory(temporary, ignored))
        std::filesystem::remove(temporary, ignored);
    return Reason(target, error);
}
