#pragma once
// What every UNO call of the backend shares: an office exception turned into a refusal with
// the office's reason, the property lists the office takes, and storing a document so that a
// file of that name stays whole until the new one is complete.

#include "core/Refusal.h"
#include "platform/office/uno/UnoText.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <filesystem>
#include <initializer_list>
#include <type_traits>

namespace office::uno {

namespace css = com::sun::star;

// The office's reason for the exception being handled: its message, else its type.
std::string CaughtReason();

// Runs one office call; an exception of the office becomes a refusal with its reason.
template <class Call>
auto Guarded(Call&& call) -> Result<decltype(call())> {
    try {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            return {};
        } else {
            return call();
        }
    } catch (const css::uno::Exception&) {
        return Refuse(CaughtReason());
    }
}

css::beans::PropertyValue Property(const char* name, const css::uno::Any& value);

css::uno::Sequence<css::beans::PropertyValue>
Properties(std::initializer_list<css::beans::PropertyValue> properties);

// Closes a document the caller gives up on; a refusal of the office changes nothing then.
void CloseQuietly(const css::uno::Reference<css::lang::XComponent>& document);

// Stores `document` under `file` with the export filter `filterName`, by the rules of every
// whole-file save (ReplaceableTarget): written in a folder of the program's own beside the
// file really replaced and moved over it. The document itself stays as it was (still
// untitled, or still the file it was opened from). A failure is told as OfficeTrouble says.
Result<> StoreReplacing(const css::uno::Reference<css::lang::XComponent>& document,
                        const std::filesystem::path& file, const OUString& filterName);

} // namespace office::uno
