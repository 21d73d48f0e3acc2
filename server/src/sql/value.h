#pragma once

#include "schema/collections.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <variant>

namespace curavel::sql {

using Json = nlohmann::ordered_json;

// A value bound to a statement parameter. Booleans travel as 0/1 integers, structured values as
// JSON text.
using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// A checked value of `field` as it is bound to a statement.
Value toSql(const schema::Field &field, const Json &value);

} // namespace curavel::sql
