#pragma once
// Writing a whole file so that the file that was there is never lost: the new bytes go to a
// temporary file in the target's folder, which takes the target's place only once it is
// complete. Every file the program writes goes through here.

#include "core/Refusal.h"

#include <filesystem>
#include <string_view>

// Puts `bytes` into `target`. A symbolic link is written through: its target is replaced and
// the link stays. A target that exists but is not a regular file (a folder, a device, a FIFO)
// and a file without write permission are refused. The temporary file has a name no other
// file can have and is never reached through a link; on Linux it has no name at all until
// it is complete, so a program killed while saving leaves nothing behind. On failure
// refuses with the reason, naming the file, and leaves an existing target as it was.
Result<> ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes);

// The file a whole-file save of `target` really replaces, refused as ReplaceFileContents
// refuses: a symbolic link's target (followed link by link, also to a file not there yet),
// else `target` itself. Every writer of whole files (also the office's) checks here first, so
// all of them keep the same rules.
Result<std::filesystem::path> ReplaceableTarget(const std::filesystem::path& target);
