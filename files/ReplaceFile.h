#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Puts `bytes` into `target`, replacing an existing file only once the new content is
// completely written: the bytes go to "<target>.tmp" in the same folder, which is then
// renamed over the target. On failure returns the system's reason and leaves an existing
// target as it was; a target without write permission is refused.
std::optional<std::string> ReplaceFileContents(const std::filesystem::path& target,
                                               std::string_view bytes);
