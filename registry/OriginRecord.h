#pragma once
// How a revision's table was made, as the registry stores it: the table's origin (source,
// file, gauge address, the inputs beside the dimensions, uncertainty and tolerances) as a
// JSON text, and the revision's source as a word ("computed", "workbook", ...).

#include "core/CalibrationTable.h"
#include "registry/Records.h"

#include <optional>
#include <string>
#include <string_view>

namespace registry {

std::string OriginJson(const TableOrigin& origin);
// Fields missing from the text keep their defaults; none when it is not a JSON object.
std::optional<TableOrigin> OriginOfJson(std::string_view json);

// A table corrected by measurements counts as fitted.
RevisionSource SourceOf(const TableOrigin& origin);
std::string_view SourceWord(RevisionSource source);
std::optional<RevisionSource> SourceOfWord(std::string_view word);

std::string_view EventWord(EventKind kind);
std::optional<EventKind> EventOfWord(std::string_view word);

} // namespace registry
