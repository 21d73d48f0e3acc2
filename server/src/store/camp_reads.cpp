/*
 * Answers the store's read requests. Query documents are parsed before reading() is entered, so a
 * refused one costs no database work; the rows are then fetched and turned into replies inside it.
 * Paged reads share pageReply, except getAllText, which writes the same reply directly as text.
 * The raw reads return stored documents without the Populator, which toReply applies separately.
 */
#include "store/sql_camp_store.h"

#include "sql/statements.h"
#include "store/reply_text.h"
#include "store/search_index.h"

#include <limits>

namespace curavel::store {

using schema::Collection;
using schema::collectionNamed;
using schema::Field;

Json SqlCampStore::getAll(const Json &document)
{
    return pageReply(query::parseFind(document, limits_), query::parsePaging(document, limits_), nullptr);
}

std::string SqlCampStore::getAllText(const Json &document)
{
    const auto query = query::parseFind(document, limits_);
    const auto paging = query::parsePaging(document, limits_);
    return reading([&] {
        const auto commits = connections_.snapshotCommits();
        // One Populator serves the whole page, here and in pageReply, instead of one for each
        // record.
        Populator shared = populator();
        ReplyText records(shared);
        std::string text = "{\"docs\":[";
        std::int64_t rows = 0;
        bool more = false;
        for (auto found = pageRows(query, paging, commits); found.step();) {
            // With a page size of 20, a 21st row finds rows at 20, sets more and ends the loop
            // before it is written. A page of exactly 20 rows runs out first and leaves more
            // false.
            more = rows == paging.size;
            if (more)
                break;
            if (rows++ > 0)
                text += ',';
            records.appendRecord(text, *query.collection, found.row());
        }
        // Keys and their order must match pageReply, which builds the same reply as Json; nextPage
        // appears only when more rows follow.
        text += more ? "],\"hasNextPage\":true,\"nextPage\":" + std::to_string(paging.page + 1) + "}"
                     : "],\"hasNextPage\":false}";
        return text;
    });
}

Json SqlCampStore::getAllJoined(const Json &document, const Join &join)
{
    auto query = query::parseFind(document, limits_);
    // Requires the via field to be both present and not empty, so that each row has an id to join
    // by.
    const Json named = {{"$and", {{{join.via, {{"$exists", true}}}}, {{join.via, {{"$ne", ""}}}}}}};
    // The client's filter becomes one child of an And, so an $or inside it cannot let through
    // records that fail the join condition.
    query::Filter joined;
    joined.type = query::Filter::Type::And;
    joined.children.push_back(std::move(query.filter));
    // Server access is used for this added condition alone, since via is usually a hidden field;
    // the client's own filter was already parsed by parseFind.
    joined.children.push_back(query::parseFilter(*query.collection, named, query::Access::Server, limits_));
    query.filter = std::move(joined);
    return pageReply(query, query::parsePaging(document, limits_), &join);
}

Json SqlCampStore::pageReply(const query::FindQuery &query, const query::Paging &paging, const Join *join)
{
    return reading([&] {
        const auto commits = connections_.snapshotCommits();
        Populator shared = populator();
        Page found = page(query, paging, shared, commits, join);
        Json reply = Json::object();
        reply["docs"] = std::move(found.docs);
        reply["hasNextPage"] = found.more;
        if (found.more)
            reply["nextPage"] = paging.page + 1;
        return reply;
    });
}

Json SqlCampStore::getOne(const Json &document)
{
    const auto query = query::parseFind(document, limits_);
    return reading([&]() -> Json {
        const auto rows = select(*query.collection, query.filter, query.sort, 1, 0);
        if (rows.empty())
            return nullptr;
        return populator().reply(*query.collection, rows.front());
    });
}

Json SqlCampStore::getMultipleAll(const Json &subQueries)
{
    // The count is checked before any sub-query is parsed, and all are parsed before the first one
    // runs, so one bad sub-query refuses the whole request.
    if (!subQueries.is_array() || subQueries.empty() || subQueries.size() > limits_.maxSubQueries)
        notAcceptable("useData must list 1 to " + std::to_string(limits_.maxSubQueries) + " queries");
    std::vector<query::FindQuery> queries;
    for (const auto &document : subQueries)
        queries.push_back(query::parseFind(document, limits_));
    return reading([&] {
        Populator shared = populator();
        Json results = Json::array();
        for (const auto &query : queries) {
            // Each sub-query is read as page 1 with the unpaged cap as its size; paging keys in
            // its document are not parsed. hasNextPage therefore turns true only when the matches
            // exceed the cap.
            Page found = page(query, {1, limits_.unpagedCap}, shared, std::nullopt);
            Json data = Json::object();
            data["docs"] = std::move(found.docs);
            data["hasNextPage"] = found.more;
            Json envelope = Json::object();
            envelope["data"] = std::move(data);
            envelope["message"] = "";
            results.push_back(std::move(envelope));
        }
        return results;
    });
}

Json SqlCampStore::typeData(const Json &document)
{
    const auto query = query::parseFind(document, limits_);
    // A missing textId becomes null, which differs from "district" and is refused like any other
    // value.
    const Json textId = document.value("textId", Json());
    if (textId != "district")
        notAcceptable("textId must be \"district\"");
    const Field *field = query.collection->field("district");
    if (!field)
        notAcceptable(std::string(query.collection->name) + " has no field \"district\"");
    return reading([&] {
        // Narrowing takes the open connection, so it belongs inside reading(), and the statement
        // must be built from its result instead of query.filter.
        const auto narrowed = narrowSearches(db(), *query.collection, query.filter, limits_.typeDataCap);
        auto statement =
            prepare(sql::selectDistinct(db().dialect(), *query.collection, *field, narrowed, limits_.typeDataCap));
        Json values = Json::array();
        while (statement.step())
            values.push_back(statement.text(0));
        return values;
    });
}

std::optional<Json> SqlCampStore::findRaw(const std::string &model, const Json &where)
{
    // The null sort leaves the choice among several matches to the default order, newest first.
    auto rows = findAllRaw(model, where, nullptr, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

std::vector<Json> SqlCampStore::findAllRaw(const std::string &model, const Json &where, const Json &sort,
                                           long long limit)
{
    const Collection &collection = collectionNamed(model);
    const auto filter = query::parseFilter(collection, where, query::Access::Server, limits_);
    const auto keys = query::parseSort(collection, sort, query::Access::Server);
    // selectStored writes a LIMIT in every case, so "no limit" is passed as the largest integer;
    // negative limits count as none too.
    const std::int64_t rows = limit > 0 ? limit : std::numeric_limits<std::int64_t>::max();
    return reading([&] { return select(collection, filter, keys, rows, 0); });
}

Json SqlCampStore::toReply(const std::string &model, const Json &stored)
{
    const Collection &collection = collectionNamed(model);
    return reading([&] { return populator().reply(collection, stored); });
}

} // namespace curavel::store
