#include "platform/office/uno/OfficeTrouble.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace office::uno {
namespace {

// Below this a failed write is taken for a full disk: the office removes its partial file
// when it fails, so the space it had filled comes back before the folder is asked.
constexpr std::uintmax_t kLowSpace = 4u << 20;

bool Mentions(std::string_view words, std::string_view what) {
    return std::search(words.begin(), words.end(), what.begin(), what.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != words.end();
}

} // namespace

FolderState StateOf(const std::filesystem::path& folder) {
    FolderState state;
    // Only a refusal of the system counts: a folder that is not there is no permission matter.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        state.writable = errno != EACCES && errno != EPERM && errno != EROFS;
    std::error_code error;
    if (const auto space = std::filesystem::space(folder, error); !error)
        state.freeBytes = space.available;
    return state;
}

Trouble Classify(std::string_view officeWords, int systemError, const FolderState& folder) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return Trouble::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return Trouble::NoPermission;
    case EBUSY:
    case ETXTBSY:
        return Trouble::InUse;
    default:
        break;
    }
    // A connection the office closed under the call: it ended or stopped answering.
    if (Mentions(officeWords, "disposed") || Mentions(officeWords, "URP bridge"))
        return Trouble::NotAnswering;
    if (!folder.writable)
        return Trouble::NoPermission;
    if (folder.freeBytes < kLowSpace)
        return Trouble::NoSpace;
    if (Mentions(officeWords, "Class:Locking") || Mentions(officeWords, "Class:Sharing"))
        return Trouble::InUse;
    return Trouble::Other;
}

std::unexpected<Refusal> WriteRefusal(const std::filesystem::path& folder, std::string officeWords,
                                      int systemError) {
    if (officeWords.empty() && systemError != 0)
        officeWords = std::generic_category().message(systemError);
    switch (Classify(officeWords, systemError, StateOf(folder))) {
    case Trouble::NoSpace:
        return Refuse(rs::Id::OfficeNoSpace, {}, std::move(officeWords));
    case Trouble::NoPermission:
        return Refuse(rs::Id::OfficeNoPermission, {folder.string()}, std::move(officeWords));
    case Trouble::InUse:
        return Refuse(rs::Id::OfficeFileInUse, {}, std::move(officeWords));
    case Trouble::NotAnswering:
        return Refuse(rs::Id::OfficeNotAnswering, {}, std::move(officeWords));
    case Trouble::Other:
        break;
    }
    return Refuse(rs::Id::OfficeWriteFailed, {}, std::move(officeWords));
}

} // namespace office::uno
