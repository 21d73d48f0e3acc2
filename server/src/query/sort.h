#pragma once

#include "query/filter.h"

#include <string>
#include <vector>

namespace curavel::query {

struct SortKey
{
    const schema::Field *field = nullptr; // null: insertion order ($natural)
    bool descending = false;
};

// Validates a useSort: a field name (ascending), an object of field -> 1 / -1, or {"$natural": ±1}.
// No sort means newest first. Secret and structured fields cannot be sorted on.
std::vector<SortKey> parseSort(const schema::Collection &collection, const Json &sort, Access access);

} // namespace curavel::query
