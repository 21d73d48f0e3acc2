#pragma once

#include "query/filter.h"
#include "store/sqlite_db.h"

#include <string>
#include <vector>

namespace curavel::query {

// A WHERE condition and the values bound to its placeholders, in order. Column names come from the
// collection table; everything taken from the request travels as a bound value.
struct SqlFragment
{
    std::string sql;
    std::vector<store::SqlValue> params;
};

SqlFragment compileFilter(const Filter &filter);

} // namespace curavel::query
