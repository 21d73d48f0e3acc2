/*
 * Turns the JSON body of a request into the typed parts of a read. parseFind resolves the
 * collection through modelOf first, because filter and sort are checked against its fields, while
 * parsePaging needs only the document and the limits. Bad input goes to notAcceptable, which the
 * code relies on not to return.
 */
#include "query/query_document.h"

#include "errors/refusal.h"

namespace curavel::query {

namespace {

std::int64_t wholeNumber(const Json &document, const char *key, std::int64_t minimum, std::int64_t maximum)
{
    const Json &value = document[key];
    // The type test comes first, so text or a fraction is refused before any conversion; both
    // bounds are inclusive.
    if (!value.is_number_integer() || value.get<std::int64_t>() < minimum || value.get<std::int64_t>() > maximum)
        notAcceptable(std::string(key) + " must be a whole number from " + std::to_string(minimum) + " to " +
                      std::to_string(maximum));
    return value.get<std::int64_t>();
}

// A key set to null counts as left out. contains must run first, as a const lookup needs the key
// to exist.
bool given(const Json &document, const char *key) { return document.contains(key) && !document[key].is_null(); }

} // namespace

const schema::Collection &modelOf(const Json &document)
{
    if (!document.is_object())
        notAcceptable("The request must be a JSON object");
    if (!given(document, "useModel") || !document["useModel"].is_string())
        notAcceptable("useModel is missing; expected one of " + schema::collectionNames());
    return schema::collectionNamed(document["useModel"].get<std::string>());
}

FindQuery parseFind(const Json &document, const QueryLimits &limits)
{
    FindQuery query;
    query.collection = &modelOf(document);
    query.filter = parseFilter(*query.collection, given(document, "useWhere") ? document["useWhere"] : Json(),
                               Access::Client, limits);
    query.sort =
        parseSort(*query.collection, given(document, "useSort") ? document["useSort"] : Json(), Access::Client);
    return query;
}

Paging parsePaging(const Json &document, const QueryLimits &limits)
{
    Paging paging;
    const bool hasLimit = given(document, "useLimit");
    const bool hasPage = given(document, "usePage");
    if (hasPage)
        paging.page = wholeNumber(document, "usePage", 1, limits.maxPage);
    if (hasLimit)
        paging.size = wholeNumber(document, "useLimit", 1, limits.maxPageSize);
    else
        paging.size = hasPage ? limits.defaultPageSize : limits.unpagedCap;
    // With usePage 3 alone the size is 1000 and the offset 2000; with neither key it is page 1
    // with size 5000.
    return paging;
}

} // namespace curavel::query
