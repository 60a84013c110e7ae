#pragma once
// The one way an operation says it did not happen: `Result<T>` holds either what it made or
// a `Refusal`, the text the user is shown (a resource string with its placeholders filled
// in) and, where one resource string gives that text, which one. Errors are values, so a
// caller cannot mistake a refusal for success and every layer passes them on the same way;
// exceptions are left to broken invariants.

#include "core/Rs.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

struct Refusal {
    std::string message;
    std::optional<rs::Id> id; // empty when the text is not one resource string (an OS reason)
    std::string reason = {};  // what lies behind the text, for the log (an office's own words)
};

template <class T = void>
using Result = std::expected<T, Refusal>;

// A refusal with the text of `id`, its placeholders filled with `args`.
inline std::unexpected<Refusal> Refuse(rs::Id id, const std::vector<rs::FormatArg>& args = {}) {
    return std::unexpected(Refusal{rs::Format(id, args), id});
}

// The same, with the cause behind it for the log.
inline std::unexpected<Refusal> Refuse(rs::Id id, const std::vector<rs::FormatArg>& args,
                                       std::string reason) {
    return std::unexpected(Refusal{rs::Format(id, args), id, std::move(reason)});
}

// A refusal with a text made elsewhere (an operating-system reason, a message passed on).
inline std::unexpected<Refusal> Refuse(std::string message) {
    return std::unexpected(Refusal{std::move(message), std::nullopt});
}
