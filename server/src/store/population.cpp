#include "store/population.h"

#include <stdexcept>

namespace curavel::store {

namespace {

// What a secret shows in replies: the kind's empty value, never the stored one.
Json blank(const Field &field)
{
    switch (field.kind) {
    case Kind::List:
        return Json::array();
    case Kind::Any:
        return nullptr;
    default:
        return "";
    }
}

} // namespace

Json Populator::reply(const Collection &collection, const Json &stored)
{
    Json record = Json::object();
    for (const auto &field : collection.fields) {
        if (field.hidden)
            continue;
        const std::string key(field.name);
        const Json value = stored.value(key, Json());
        if (field.secret)
            record[key] = blank(field);
        else if (field.kind == Kind::Reference && value.is_string())
            record[key] = embedded(*findCollection(field.target), value.get<std::string>());
        else
            record[key] = value;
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
    return cache_.emplace(key, std::move(populated)).first->second;
}

} // namespace curavel::store
