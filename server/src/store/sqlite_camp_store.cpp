/*
 * Reads camp records out of SQLite as JSON and shapes them into replies. Lookups by id and list
 * pages both go through select, which builds one parameterised statement from a compiled filter
 * and a sort. The rows then pass through a Populator, whose own lookups come back to byId, so one
 * reply can take several queries. The constructor runs migrate before the store can be used.
 */
#include "store/sqlite_camp_store.h"

#include "query/sql_filter.h"
#include "refusal.h"
#include "store/object_id.h"
#include "store/record_codec.h"
#include "store/schema.h"

namespace curavel::store {

std::unique_ptr<CampStore> CampStore::open(const std::filesystem::path &databaseFile, const query::QueryLimits &limits)
{
    return std::make_unique<SqliteCampStore>(databaseFile, limits);
}

SqliteCampStore::SqliteCampStore(std::filesystem::path file, const query::QueryLimits &limits)
    : connections_(std::move(file)), limits_(limits)
{
    migrate(db());
}

void SqliteCampStore::transaction(const std::function<void()> &work)
{
    connections_.transaction(work);
}

void bindAll(Statement &statement, const std::vector<SqlValue> &params)
{
    // SQLite numbers parameters from 1, so params[0] is bound at index 1.
    for (std::size_t i = 0; i < params.size(); ++i)
        statement.bind(static_cast<int>(i) + 1, params[i]);
}

std::vector<Json> SqliteCampStore::select(const Collection &collection, const query::Filter &filter,
                                          const std::vector<query::SortKey> &sort, std::int64_t limit,
                                          std::int64_t offset)
{
    const auto where = query::compileFilter(filter);
    auto statement = db().prepare("SELECT " + storedColumns(collection) + " FROM " + sqlName(collection.name) +
                                  " WHERE " + where.sql + " ORDER BY " + query::orderBy(sort) + " LIMIT ? OFFSET ?");
    bindAll(statement, where.params);
    // The filter's placeholders come first in the text: after 3 of them the limit is parameter 4
    // and the offset 5. A placeholder in the ORDER BY text would shift both.
    const int next = static_cast<int>(where.params.size()) + 1;
    statement.bind(next, limit);
    statement.bind(next + 1, offset);
    std::vector<Json> rows;
    while (statement.step())
        rows.push_back(readStored(collection, statement));
    return rows;
}

std::optional<Json> SqliteCampStore::byId(const Collection &collection, const std::string &id)
{
    // A malformed id gets the same answer as an unknown one, without a query.
    if (!isObjectId(id))
        return std::nullopt;
    auto rows = select(collection, query::idEquals(collection, id), {{nullptr, false}}, 1, 0);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

Populator SqliteCampStore::populator()
{
    // The lambda keeps this store's address, so the populator must not outlive the store.
    return Populator([this](const Collection &target, const std::string &id) { return byId(target, id); });
}

SqliteCampStore::Page SqliteCampStore::page(const query::FindQuery &query, std::int64_t size, std::int64_t offset,
                                            Populator &populator)
{
    // One extra row tells whether more follow, without a count: with size 20, a 21st row sets the
    // flag and the loop below leaves it out.
    const auto rows = select(*query.collection, query.filter, query.sort, size + 1, offset);
    Page page{Json::array(), static_cast<std::int64_t>(rows.size()) > size};
    for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < size; ++i)
        page.docs.push_back(populator.reply(*query.collection, rows[i]));
    return page;
}

Json SqliteCampStore::storedReply(const Collection &collection, const std::string &id)
{
    return reading([&] {
        auto stored = byId(collection, id);
        // notAcceptable must not return, because stored is dereferenced right after this check.
        if (!stored)
            notAcceptable("No " + std::string(collection.name) + " record has this id");
        return populator().reply(collection, *stored);
    });
}

} // namespace curavel::store
