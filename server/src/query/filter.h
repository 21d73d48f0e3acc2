#pragma once

#include "query/limits.h"
#include "schema/collections.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace curavel::query {

using Json = nlohmann::ordered_json;

// Who is asking: the generic interface (client documents) or the server's own code, which may name
// secret fields. Neither may name a field the collection does not declare.
enum class Access { Client, Server };

// The client's operators are $eq-by-value, $ne, $exists and $regex; the server's own code may also
// compare ($lt, $lte, $gt, $gte) and list values ($in), for number ranges and stage sets.
enum class Operator { Equals, NotEquals, Exists, Regex, Less, LessOrEqual, Greater, GreaterOrEqual };

// One test on one declared field, named by `key`.
struct Condition
{
    const schema::Field *field = nullptr;
    std::string key;
    Operator op = Operator::Equals;
    Json value;                   // the compared value; Exists: the flag; Regex: the pattern
    bool caseInsensitive = false; // Regex
    // Regex on a searchable field: the plain text every match contains, when the search index can
    // look it up (query/search_pattern.h); empty otherwise.
    std::string indexText;
};

// A validated useWhere: a tree of $and / $or over conditions. A field holding null counts as absent
// ($exists false, and $ne of any value holds for it).
struct Filter
{
    enum class Type { All, Nothing, And, Or, Test };
    Type type = Type::All;
    std::vector<Filter> children; // And / Or
    Condition test;               // Test
    // Set by the store on a search part (query/search_parts.h) whose matches it reads through the
    // search index of this collection: the index's candidates, each still tested in full.
    const schema::Collection *narrowedBy = nullptr;
};

// Validates a useWhere document against `collection`; refuses (406) unknown fields and operators,
// values of the wrong kind, invalid search patterns and documents beyond the limits.
Filter parseFilter(const schema::Collection &collection, const Json &where, Access access, const QueryLimits &limits);

// The filter matching the record whose _id is `id`.
Filter idEquals(const schema::Collection &collection, const std::string &id);

} // namespace curavel::query
