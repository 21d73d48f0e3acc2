#pragma once

#include "sql/dialect.h"

namespace curavel::sql {

// PostgreSQL: numbered "$n" placeholders, the "~" / "~*" operators, JSONB with "->>" and "||".
const Dialect &postgresDialect();

// The SQL function (made by the camp's layout) that a search applies to a text before comparing it
// without letter case: it turns the letters that fold like another (long s, Kelvin sign, final
// sigma...) into that one, which PostgreSQL's own case mapping does not reach.
inline constexpr const char *foldedFunctionName = "search_folded";

} // namespace curavel::sql
