#include "platform/ReplaceFile.h"

#include "core/Rs.h"

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <system_error>

namespace {

std::unexpected<Refusal> Reason(const std::filesystem::path& target, const std::string& why) {
    return Refuse(target.string() + ": " + why);
}

} // namespace

Result<> ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    // The file really written: a link's target (QSaveFile follows links the same way).
    std::error_code error;
    const auto existing = std::filesystem::status(target, error);
    if (std::filesystem::exists(existing)) {
        if (!std::filesystem::is_regular_file(existing))
            return Refuse(rs::Id::NotARegularFile, {target.string()});
        if ((existing.permissions() & std::filesystem::perms::owner_write) ==
            std::filesystem::perms::none)
            return Reason(target, std::make_error_code(std::errc::permission_denied).message());
    }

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
