#pragma once

#include "schema/collections.h"
#include "store/camp_store.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace curavel::store {

// What a secret field shows in replies: the kind's empty value, never the stored one.
Json secretBlank(const schema::Field &field);

// Turns stored records into their reply form: references embedded whole (recursively, soft-deleted
// targets included), secrets blanked, bookkeeping left out, keys in the record's order. One
// Populator serves one reply, so a category or prescriber shared by a page of patients is read once.
class Populator
{
public:
    using Lookup = std::function<std::optional<Json>(const schema::Collection &, const std::string &id)>;
    explicit Populator(Lookup lookup) : lookup_(std::move(lookup)) {}

    Json reply(const schema::Collection &collection, const Json &stored);
    // The reply form of the record `id` of `target`, read once per Populator.
    const Json &embedded(const schema::Collection &target, const std::string &id);

private:
    Lookup lookup_;
    std::map<std::pair<std::string_view, std::string>, Json> cache_;
};

} // namespace curavel::store
