#pragma once

#include "sql/dialect.h"

namespace curavel::sql {

// PostgreSQL: numbered "$n" placeholders, the "~" / "~*" operators, JSONB with "->>" and "||".
const Dialect &postgresDialect();

} // namespace curavel::sql
