/*
 * Checks a requested sort against the collection's fields and turns the result into an ORDER BY
 * list. parseSort builds the keys through direction and fieldKey, and orderBy writes them as SQL.
 * A key with a null field stands for the seq column, a convention both functions depend on.
 */
#include "query/sort.h"

#include "refusal.h"
#include "store/schema.h"

namespace curavel::query {

namespace {


constexpr std::size_t maxSortKeys = 4;

SortKey fieldKey(const store::Collection &collection, const std::string &name, bool descending, Access access)
{
    const store::Field *field = collection.field(name);
    if (!field)
        notAcceptable("Unknown sort field " + quotedInput(name) + " in " + std::string(collection.name));
    // Secret fields are closed to client access only, while passwords and fields stored as JSON
    // are refused whatever the access.
    if ((field->secret && access == Access::Client) || field->storedAsJson() || field->kind == store::Kind::Password)
        notAcceptable("The field " + quotedInput(name) + " cannot be sorted on");
    return {field, descending};
}

bool direction(const std::string &name, const Json &value)
{
    if (value == 1)
        return false;
    if (value == -1)
        return true;
    notAcceptable("The sort of " + quotedInput(name) + " must be 1 or -1");
}

} // namespace

std::vector<SortKey> parseSort(const store::Collection &collection, const Json &sort, Access access)
{
    if (sort.is_null() || (sort.is_object() && sort.empty()))
        return {{nullptr, true}};
    if (sort.is_string())
        return {fieldKey(collection, sort.get<std::string>(), false, access)};
    if (!sort.is_object())
        notAcceptable("The sort must be a field name or an object of fields");
    if (sort.size() > maxSortKeys)
        notAcceptable("The sort names more than " + std::to_string(maxSortKeys) + " fields");
    std::vector<SortKey> keys;
    for (const auto &item : sort.items()) {
        const bool descending = direction(item.key(), item.value());
        if (item.key() == "$natural") {
            if (sort.size() != 1)
                notAcceptable("$natural cannot be combined with other sort fields");
            return {{nullptr, descending}};
        }
        keys.push_back(fieldKey(collection, item.key(), descending, access));
    }
    return keys;
}

// Expects at least one key, as parseSort returns; an empty list would yield a clause that starts
// with a comma.
std::string orderBy(const std::vector<SortKey> &keys)
{
    std::string clause;
    for (const auto &key : keys) {
        clause += (clause.empty() ? "" : ", ") + (key.field ? store::sqlName(key.field->name) : std::string("seq")) +
                  (key.descending ? " DESC" : " ASC");
        // seq already settles the order, so later keys and the closing tie-break are not needed.
        if (!key.field)
            return clause;
    }
    // seq breaks ties, so records with equal keys keep their order from page to page: a descending
    // tokenNo becomes that column DESC, then seq ASC.
    return clause + ", seq ASC";
}

} // namespace curavel::query
