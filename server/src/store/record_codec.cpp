#include "store/record_codec.h"

#include "store/schema.h"

namespace curavel::store {

std::string storedColumns(const Collection &collection)
{
    std::string columns;
    for (const auto &field : collection.fields)
        columns += sqlName(field.name) + ", ";
    return columns + extraColumn;
}

Json readStored(const Collection &collection, const Statement &row)
{
    Json stored = Json::object();
    int column = 0;
    for (const auto &field : collection.fields) {
        std::string key(field.name);
        if (row.isNull(column)) {
            if (!field.hidden)
                appendKey(stored, std::move(key), nullptr);
        } else if (field.kind == Kind::Integer) {
            appendKey(stored, std::move(key), row.integer(column));
        } else if (field.kind == Kind::Boolean) {
            appendKey(stored, std::move(key), row.integer(column) != 0);
        } else if (field.storedAsJson()) {
            appendKey(stored, std::move(key), Json::parse(row.text(column)));
        } else {
            appendKey(stored, std::move(key), row.text(column));
        }
        ++column;
    }
    Json extra = Json::parse(row.text(column));
    for (auto &item : extra.get_ref<Json::object_t &>())
        appendKey(stored, item.first, std::move(item.second));
    return stored;
}

SqlValue toSql(const Field &field, const Json &value)
{
    if (value.is_null())
        return nullptr;
    if (field.storedAsJson())
        return value.dump();
    return toSql(value);
}

SqlValue toSql(const Json &value)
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

} // namespace curavel::store
