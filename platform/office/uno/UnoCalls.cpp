#include "platform/office/uno/UnoCalls.h"

#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/exc_hlp.hxx>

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

Result<> StoreReplacing(const Reference<css::lang::XComponent>& document,
                        const std::filesystem::path& file, const OUString& filterName) {
    const std::filesystem::path partial =
        file.parent_path() / ("." + file.filename().string() + ".livex-partial");
    auto url = FileUrl(std::filesystem::absolute(partial).string());
    if (!url)
        return Refuse("not a valid file name: " + file.string());
    auto stored = Guarded([&] {
        const Reference<css::frame::XStorable> storable(document, UNO_QUERY_THROW);
        storable->storeToURL(*url, Properties({Property("FilterName", Any(filterName)),
                                               Property("Overwrite", Any(true))}));
    });
    std::error_code renameError;
    if (stored)
        std::filesystem::rename(partial, file, renameError);
    if (!stored || renameError) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return stored ? Refuse(renameError.message()) : stored;
    }
    return {};
}

} // namespace office::uno
