/*
 * Appends bound values and checked, quoted identifiers to a statement.
 */
#include "sql/fragment.h"

#include "sql/dialect.h"

#include <stdexcept>

namespace curavel::sql {

Fragment &Fragment::bind(Value value)
{
    params.push_back(std::move(value));
    // The value is already stored, so size() is its number counted from 1: the third gets 3.
    sql += dialect->placeholder(params.size());
    return *this;
}

Fragment &Fragment::name(std::string_view identifier)
{
    sql += quotedName(identifier);
    return *this;
}

std::string quotedName(std::string_view name)
{
    if (!schema::isPlainName(name))
        throw std::logic_error("not a plain identifier: " + std::string(name));
    return "\"" + std::string(name) + "\"";
}

} // namespace curavel::sql
