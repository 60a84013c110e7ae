/*
 * Turns resource texts, plain or formatted with arguments, from UTF-8 std::string into QString.
 */
#pragma once
// Resource strings as Qt strings.

#include "core/Rs.h"

#include <QString>

inline QString RsQ(rs::Id id) {
    return QString::fromStdString(rs::Text(id));
}

inline QString RsQ(rs::Id id, const std::vector<rs::FormatArg>& args) {
    return QString::fromStdString(rs::Format(id, args));
}
