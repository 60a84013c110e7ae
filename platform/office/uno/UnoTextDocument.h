#pragma once
// A Writer document behind the text document interface.

#include "platform/office/Office.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <memory>

namespace office::uno {

// Nothing when `document` is not a text document.
std::unique_ptr<TextDocument>
MakeTextDocument(const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);

} // namespace office::uno
