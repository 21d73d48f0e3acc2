/*
 * Rebuilds a record from a result row by walking declared fields and columns in step, so the
 * SELECT must list the columns in field order, with the extra column last.
 */
#include "store/record_codec.h"

namespace curavel::store {

using schema::Collection;
using schema::Kind;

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
        // Counts every field, including a hidden null that was left out, or later fields would
        // read the wrong column.
        ++column;
    }
    // With five declared fields, column is now 5, the extra column.
    Json extra = Json::parse(row.text(column));
    for (auto &item : extra.get_ref<Json::object_t &>())
        appendKey(stored, item.first, std::move(item.second));
    return stored;
}

} // namespace curavel::store
