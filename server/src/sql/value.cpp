#include "sql/value.h"

namespace curavel::sql {

namespace {

// Booleans as 0/1, numbers and texts as they are, anything else as JSON text.
Value byKind(const Json &value)
{
    if (value.is_null())
        return nullptr;
    if (value.is_boolean())
        return std::int64_t{value.get<bool>() ? 1 : 0};
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned())
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_float())
        return value.get<double>();
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

} // namespace

Value toSql(const schema::Field &field, const Json &value)
{
    if (value.is_null())
        return nullptr;
    if (field.storedAsJson())
        return value.dump();
    return byKind(value);
}

} // namespace curavel::sql
