#include "platform/office/uno/UnoCalls.h"

#include "platform/ReplaceFile.h"
#include "platform/office/uno/OfficeTrouble.h"

#include <cerrno>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/exc_hlp.hxx>
#include <cstdlib>
#include <utility>

namespace office::uno {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

std::string CaughtReason() {
    const Any caught = cppu::getCaughtException();
    const auto* exception = static_cast<const css::uno::Exception*>(caught.getValue());
    if (exception && !exception->Message.isEmpty())
        return ToUtf8(exception->Message);
    return ToUtf8(caught.getValueTypeName());
}

css::beans::PropertyValue Property(const char* name, const Any& value) {
    css::beans::PropertyValue property;
    property.Name = OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

Sequence<css::beans::PropertyValue>
Properties(std::initializer_list<css::beans::PropertyValue> properties) {
    return {properties.begin(), static_cast<sal_Int32>(properties.size())};
}

void CloseQuietly(const Reference<css::lang::XComponent>& document) {
    (void)Guarded([&] {
        if (const Reference<css::util::XCloseable> closeable(document, css::uno::UNO_QUERY);
            closeable.is())
            closeable->close(true);
        else
            document->dispose();
    });
}

namespace {

// A folder of the program's own beside the file being saved, removed with whatever is in it
// when the object goes: the office writes its partial file, its lock file and its own
// temporary files there, so none of them lands beside the target, a name that fills the
// file-name limit still leaves room for them, and a failed or killed save leaves nothing.
class PrivateFolder {
public:
    static Result<PrivateFolder> MakeIn(const std::filesystem::path& parent) {
        std::string pattern = (parent / ".lx-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return WriteRefusal(parent, {}, errno);
        return PrivateFolder(pattern);
    }
    PrivateFolder(PrivateFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    PrivateFolder& operator=(PrivateFolder&&) = delete;
    ~PrivateFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    explicit PrivateFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

} // namespace

Result<> StoreReplacing(const Reference<css::lang::XComponent>& document,
                        const std::filesystem::path& file, const OUString& filterName) {
    auto target = ReplaceableTarget(file);
    if (!target)
        return std::unexpected(target.error());
    std::error_code error;
    const auto real = std::filesystem::absolute(*target, error);
    if (error)
        return Refuse(error.message());
    auto folder = PrivateFolder::MakeIn(real.parent_path());
    if (!folder)
        return std::unexpected(folder.error());
    // The format comes from the filter, so a short fixed name will do.
    const std::filesystem::path partial = folder->path() / "part";
    auto url = FileUrl(partial.string());
    if (!url)
        return Refuse("not a valid file name: " + file.string());
    auto stored = Guarded([&] {
        const Reference<css::frame::XStorable> storable(document, UNO_QUERY_THROW);
        storable->storeToURL(*url, Properties({Property("FilterName", Any(filterName)),
                                               Property("Overwrite", Any(true))}));
    });
    if (!stored)
        return WriteRefusal(real.parent_path(), stored.error().message);
    // The new file keeps the permissions of the file it replaces, as every save does.
    if (const auto replaced = std::filesystem::status(real, error);
        std::filesystem::exists(replaced))
        std::filesystem::permissions(partial, replaced.permissions(), error);
    std::filesystem::rename(partial, real, error);
    if (error)
        return WriteRefusal(real.parent_path(), error.message(), error.value());
    return {};
}

} // namespace office::uno
