#pragma once
// A failure of a table load, as the window shows it: the resource string that names the
// failure and its text with the placeholders filled in.

#include "core/Rs.h"

#include <string>
#include <vector>

struct FileError {
    rs::Id id;
    std::string message;
};

inline FileError MakeFileError(rs::Id id, const std::vector<rs::FormatArg>& args = {}) {
    return {id, rs::Format(id, args)};
}
