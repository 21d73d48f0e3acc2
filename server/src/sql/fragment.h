#pragma once

#include "sql/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace curavel::sql {

class Dialect;

// The text of a statement being built in one dialect, and the values bound to its placeholders in
// order. Names in the text come from the collection table; everything taken from a request travels
// as a bound value.
struct Fragment
{
    explicit Fragment(const Dialect &dialect) : dialect(&dialect) {}

    Fragment &operator<<(std::string_view text)
    {
        sql += text;
        return *this;
    }
    // Appends the next placeholder, bound to `value`.
    Fragment &bind(Value value);
    // Appends a quoted identifier.
    Fragment &name(std::string_view identifier);

    const Dialect *dialect;
    std::string sql;
    std::vector<Value> params;
};

// Double-quoted SQL identifier of a table or column name from the collection table (never input);
// both engines quote alike.
std::string quotedName(std::string_view name);

} // namespace curavel::sql
