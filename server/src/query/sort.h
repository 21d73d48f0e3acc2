#pragma once

#include "query/filter.h"

#include <string>
#include <vector>

namespace curavel::query {

struct SortKey
{
    const store::Field *field = nullptr; // null: insertion order ($natural)
    bool descending = false;
};

// Validates a useSort: a field name (ascending), an object of field -> 1 / -1, or {"$natural": ±1}.
// No sort means newest first. Secret and structured fields cannot be sorted on.
std::vector<SortKey> parseSort(const store::Collection &collection, const Json &sort, Access access);

// The ORDER BY clause; insertion order breaks ties, so paging is stable.
std::string orderBy(const std::vector<SortKey> &keys);

} // namespace curavel::query
