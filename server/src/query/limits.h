#pragma once

#include <cstddef>
#include <cstdint>

namespace curavel::query {

// Bounds on what one query document may ask of the server.
struct QueryLimits
{
    std::int64_t defaultPageSize = 1000; // usePage without useLimit
    std::int64_t unpagedCap = 5000;      // neither useLimit nor usePage, and getMultipleAll sub-queries
    std::int64_t maxPageSize = 2000;     // the largest useLimit accepted: the largest page the client asks for
    std::int64_t maxPage = 1'000'000;
    int maxFilterDepth = 8; // nesting of $and / $or
    int maxFilterConditions = 256;
    std::size_t maxSubQueries = 16; // getMultipleAll
    std::int64_t typeDataCap = 50;  // distinct values returned by typeData
};

} // namespace curavel::query
