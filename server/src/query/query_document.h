#pragma once

#include "query/filter.h"
#include "query/sort.h"

#include <cstdint>
#include <vector>

namespace curavel::query {

// The read part of a query document: useModel, useWhere, useSort (other keys are ignored).
struct FindQuery
{
    const schema::Collection *collection = nullptr;
    Filter filter;
    std::vector<SortKey> sort;
};

FindQuery parseFind(const Json &document, const QueryLimits &limits);

// Which page of the matches a getAll wants: useLimit and usePage. Without useLimit, usePage pages by
// the default page size; with neither, every match is wanted (up to the unpaged cap).
struct Paging
{
    std::int64_t page = 1;
    std::int64_t size = 0;
    std::int64_t offset() const { return (page - 1) * size; }
};

Paging parsePaging(const Json &document, const QueryLimits &limits);

// The `useModel` of a document; refuses a missing or unknown one.
const schema::Collection &modelOf(const Json &document);

} // namespace curavel::query
