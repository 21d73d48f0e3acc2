/*
 * Picks out the subtrees of a filter that the search index can narrow, and tells afterwards
 * whether one was marked with narrowedBy. Both walks descend through $and alone, so a mark set on
 * a returned part is found again.
 */
#include "query/search_parts.h"

namespace curavel::query {

namespace {

bool isSearchPart(const Filter &filter)
{
    if (filter.type == Filter::Type::Test)
        return filter.test.op == Operator::Regex && !filter.test.indexText.empty();
    if (filter.type != Filter::Type::Or)
        return false;
    // One branch without indexText spoils the whole $or: its matches could be missing from the
    // index's candidates.
    for (const auto &child : filter.children)
        if (!isSearchPart(child))
            return false;
    return true;
}

void collectTests(const Filter &part, std::vector<const Condition *> &tests)
{
    if (part.type == Filter::Type::Test)
        tests.push_back(&part.test);
    for (const auto &child : part.children)
        collectTests(child, tests);
}

} // namespace

// The pointers lead into `filter` itself, so they dangle once its tree is destroyed or its
// children reallocated.
std::vector<Filter *> searchParts(Filter &filter)
{
    if (isSearchPart(filter))
        return {&filter};
    std::vector<Filter *> parts;
    if (filter.type == Filter::Type::And)
        for (auto &child : filter.children)
            for (Filter *part : searchParts(child))
                parts.push_back(part);
    // Empty for $or with an unindexable branch.
    return parts;
}

std::vector<const Condition *> searchTests(const Filter &part)
{
    std::vector<const Condition *> tests;
    collectTests(part, tests);
    return tests;
}

bool isNarrowed(const Filter &filter)
{
    if (filter.narrowedBy)
        return true;
    if (filter.type == Filter::Type::And)
        for (const auto &child : filter.children)
            if (isNarrowed(child))
                return true;
    return false;
}

} // namespace curavel::query
