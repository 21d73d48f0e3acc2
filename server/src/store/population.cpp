/*
 * Builds the reply form of a stored record field by field, in the collection's declared order.
 * reply and embedded call each other: a referenced record is looked up, turned into its own reply
 * and cached, so chains of references are followed to their end.
 */
#include "store/population.h"

#include "store/record_codec.h"

#include <algorithm>
#include <stdexcept>

namespace curavel::store {

using schema::Collection;
using schema::Field;
using schema::findCollection;
using schema::Kind;

Json secretBlank(const Field &field)
{
    switch (field.kind) {
    case Kind::List: return Json::array();
    case Kind::Any: return nullptr;
    default: return "";
    }
}

Json Populator::reply(const Collection &collection, const Json &stored)
{
    const auto &given = stored.get_ref<const Json::object_t &>();
    Json record = Json::object();
    std::size_t next = 0; // stored records usually hold the fields in their declared order
    for (const auto &field : collection.fields) {
        if (field.hidden)
            continue;
        std::string key(field.name);
        const auto guess = given.begin() + static_cast<std::ptrdiff_t>(std::min(next, given.size()));
        auto found = guess != given.end() && guess->first == key ? guess : given.find(key);
        // A field missing from the record leaves next alone: with only A and C stored of A, B and
        // C, the search for B fails and C is still found at position 1.
        if (found != given.end())
            next = static_cast<std::size_t>(found - given.begin()) + 1;
        const Json &value = found != given.end() ? found->second : Json();
        // Checked before the reference case, so that a secret's stored value never reaches the
        // reply, not even as an embedded record.
        if (field.secret)
            appendKey(record, std::move(key), secretBlank(field));
        else if (field.kind == Kind::Reference && value.is_string())
            appendKey(record, std::move(key), embedded(*findCollection(field.target), value.get<std::string>()));
        else
            appendKey(record, std::move(key), value);
    }
    return record;
}

const Json &Populator::embedded(const Collection &target, const std::string &id)
{
    const auto key = std::make_pair(target.name, id);
    if (auto found = cache_.find(key); found != cache_.end())
        return found->second;
    const auto stored = lookup_(target, id);
    // Writes refuse unknown ids and records are never removed, so this means a damaged database.
    if (!stored)
        throw std::runtime_error("dangling reference to " + std::string(target.name) + " " + id);
    Json populated = reply(target, *stored);
    // Map entries stay in place when others are added, so the returned reference holds for as long
    // as the Populator lives.
    return cache_.emplace(key, std::move(populated)).first->second;
}

} // namespace curavel::store
