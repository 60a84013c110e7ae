#include "platform/ReplaceFile.h"

#include "core/Rs.h"

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <system_error>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace {

std::unexpected<Refusal> Reason(const std::filesystem::path& target, const std::string& why) {
    return Refuse(target.string() + ": " + why);
}

} // namespace

Result<std::filesystem::path> ReplaceableTarget(const std::filesystem::path& target) {
    // The file really written: a link's target (QSaveFile follows links the same way).
    std::filesystem::path real = target;
    std::error_code error;
    for (int depth = 0; depth < 40 && std::filesystem::is_symlink(real, error); ++depth) {
        const auto next = std::filesystem::read_symlink(real, error);
        if (error)
            break;
        real = next.is_absolute() ? next : real.parent_path() / next;
    }
    const auto existing = std::filesystem::status(real, error);
    if (!std::filesystem::exists(existing))
        return real;
    if (!std::filesystem::is_regular_file(existing))
        return Refuse(rs::Id::NotARegularFile, {target.string()});
    // The owner's write bit counts also for a user the system would let write (root): a
    // file made read-only is kept so on purpose.
    if ((existing.permissions() & std::filesystem::perms::owner_write) ==
        std::filesystem::perms::none)
        return Reason(target, std::make_error_code(std::errc::permission_denied).message());
#if defined(__unix__)
    if (::access(real.c_str(), W_OK) != 0)
        return Reason(target, std::generic_category().message(errno));
#endif
    return real;
}

Result<> ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    if (auto replaceable = ReplaceableTarget(target); !replaceable)
        return std::unexpected(replaceable.error());

    QSaveFile file(QString::fromStdU16String(target.u16string()));
    // Qt reports a failed write only as "Unknown error"; the system's own reason (a full
    // disk, a file too large) is what the user needs.
    const auto failed = [&] {
        const int reason = errno;
        return Reason(target, reason != 0 ? std::generic_category().message(reason)
                                          : file.errorString().toStdString());
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        auto why = failed();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return failed();
    return {};
}
