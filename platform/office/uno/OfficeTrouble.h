#pragma once
// Why the office failed to write a file, said once in the user's words, with the office's own
// words kept behind it for the log. The office's message alone is often only an error class
// ("Class:Access" for a full disk as for a closed folder), so the folder itself is asked too.

#include "core/Refusal.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace office::uno {

enum class Trouble { NoSpace, NoPermission, InUse, NotAnswering, Other };

// What the folder written to says about itself after the failure.
struct FolderState {
    bool writable = true;
    std::uintmax_t freeBytes = std::numeric_limits<std::uintmax_t>::max();
};

FolderState StateOf(const std::filesystem::path& folder);

// The trouble behind a failed write: the system's error number where there is one (0 where
// not), else what the office's words and the folder show.
Trouble Classify(std::string_view officeWords, int systemError, const FolderState& folder);

// The refusal for a failed write into `folder`: the trouble in the interface language as the
// message, `officeWords` as the reason.
std::unexpected<Refusal> WriteRefusal(const std::filesystem::path& folder, std::string officeWords,
                                      int systemError = 0);

} // namespace office::uno
