#include "store/sql_camp_store.h"

#include "sql/dialect.h"
#include "sql/statements.h"
#include "store/audit_table.h"
#include "store/migration.h"
#include "store/object_id.h"
#include "store/postgres_pool.h"
#include "store/record_codec.h"
#include "store/search_index.h"
#include "store/sqlite_db.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <thread>

namespace curavel::store {

using schema::Collection;

namespace {

// Connections of a store opened on its own: as many as a server's worker threads by default.
const std::size_t privatePoolSize = std::max(2u, std::thread::hardware_concurrency());

// The rows a read walks past or returns: what the search narrowing weighs its candidates against.
std::int64_t wanted(std::int64_t limit, std::int64_t offset)
{
    return limit > std::numeric_limits<std::int64_t>::max() - offset ? std::numeric_limits<std::int64_t>::max()
                                                                     : limit + offset;
}

} // namespace

std::unique_ptr<CampStore> CampStore::open(const std::filesystem::path &databaseFile, const query::QueryLimits &limits)
{
    // The camp's file is this server's alone: its writes are grouped on one connection.
    const ThreadConnections::Opener open = [databaseFile] { return std::make_unique<SqliteConnection>(databaseFile); };
    return std::make_unique<SqlCampStore>(ThreadConnections::ownPerThread(open), open, limits);
}

std::unique_ptr<CampStore> CampStore::openPostgres(std::shared_ptr<PostgresPool> pool, const std::string &schema,
                                                   const query::QueryLimits &limits)
{
    const bool plain = !schema.empty() && schema.size() <= 63 && std::all_of(schema.begin(), schema.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain)
        throw std::invalid_argument("a camp's schema name must be 1 to 63 lowercase letters, digits or \"_\", not \"" +
                                    schema + "\"");
    // Other processes may write the database: each thread writes on a connection of the pool.
    return std::make_unique<SqlCampStore>(campConnections(std::move(pool), schema), nullptr, limits);
}

std::unique_ptr<CampStore> CampStore::openPostgres(const std::string &conninfo, const std::string &schema,
                                                   const query::QueryLimits &limits)
{
    return openPostgres(std::make_shared<PostgresPool>(conninfo, privatePoolSize), schema, limits);
}

SqlCampStore::SqlCampStore(std::unique_ptr<ThreadConnections::Source> source, ThreadConnections::Opener groupedWriter,
                           const query::QueryLimits &limits)
    : connections_(std::move(source), std::move(groupedWriter)),
      limits_(limits),
      readAudit_([this](const std::vector<audit::Entry> &entries) {
          transaction([&] {
              for (const audit::Entry &entry : entries)
                  appendAuditEntry(db(), entry);
          });
      })
{
    connections_.holding([this] { migrate(db()); });
}

void SqlCampStore::transaction(const std::function<void()> &work)
{
    // The tail is read last in the transaction, which holds the camp's writer lock, and handed over
    // once it committed and the connection is given back: keeping it takes a connection of its own.
    std::optional<audit::Tail> tail;
    connections_.holding([&] {
        const bool outer = db().transactionDepth == 0;
        connections_.transaction([&] {
            work();
            if (outer && anchor_.keep)
                tail = lastAuditEntry(db());
        });
    });
    if (tail)
        keepAuditTail(*tail);
}

void SqlCampStore::anchorAuditTrail(audit::TailAnchor anchor) { anchor_ = std::move(anchor); }

// After the commit: what the anchor keeps is always in the trail already. Transactions that commit
// at once may hand their tails over in either order; the anchor keeps the highest.
void SqlCampStore::keepAuditTail(const audit::Tail &tail)
{
    if (tail.seq <= keptTail_.load())
        return;
    try {
        anchor_.keep(tail);
        keptTail_ = std::max(keptTail_.load(), tail.seq);
    } catch (const std::exception &error) {
        // The write itself is done and must be answered so; a tail kept late only narrows what a
        // verification can tell, and the next write tries again.
        std::fprintf(stderr, "cannot keep the audit trail's last entry apart: %s\n", error.what());
    }
}

void SqlCampStore::setCommitListener(CommitListener listener) { connections_.setCommitListener(std::move(listener)); }

// The page reads inside `work` share this transaction and its connection: one checkout, one BEGIN
// and COMMIT for the number and the page it tags.
void SqlCampStore::readAtChangeNumber(const std::function<void(std::int64_t changeNumber)> &work)
{
    reading([&] {
        connections_.snapshotCommits();
        const std::int64_t changeNumber = [&] {
            auto statement = db().prepare(std::string(db().dialect().lastAuditNumber()));
            statement.step();
            return statement.integer(0);
        }();
        work(changeNumber);
        return changeNumber;
    });
}

void SqlCampStore::recordEvent(const std::string &change, const std::string &collection, const std::string &recordId,
                               const Json &detail)
{
    transaction([&] {
        appendAuditEntry(db(),
                         {.who = audit::Scope::current(),
                          .change = change,
                          .collection = collection,
                          .recordId = recordId,
                          .detail = detail});
    });
}

void SqlCampStore::recordRead(const std::string &change, const std::string &collection, const std::string &recordId,
                              const Json &detail)
{
    readAudit_.add({.who = audit::Scope::current(),
                    .change = change,
                    .collection = collection,
                    .recordId = recordId,
                    .detail = detail});
}

// Inside a write transaction the queue's thread could not write until it ends: the trail is then
// read as it stands.
void SqlCampStore::settleReadAudit()
{
    if (!connections_.inTransaction())
        readAudit_.flush();
}

std::vector<audit::Entry> SqlCampStore::auditEntries(const audit::Query &query)
{
    settleReadAudit();
    return reading([&] { return readAuditEntries(db(), query); });
}

audit::Check SqlCampStore::verifyAudit()
{
    settleReadAudit();
    // The anchor is read first: every entry it names was committed before the trail is read.
    const std::optional<audit::Tail> kept = anchor_.kept ? anchor_.kept() : std::nullopt;
    return reading([&] { return verifyAuditChain(db(), kept); });
}

Statement SqlCampStore::prepare(const sql::Fragment &built) { return db().prepare(built); }

std::vector<Json> SqlCampStore::select(const Collection &collection, const query::Filter &filter,
                                       const std::vector<query::SortKey> &sort, std::int64_t limit, std::int64_t offset)
{
    const auto narrowed = narrowSearches(db(), collection, filter, wanted(limit, offset));
    return readAll(collection, sql::selectStored(db().dialect(), collection, narrowed, sort, limit, offset));
}

std::vector<Json> SqlCampStore::readAll(const Collection &collection, const sql::Fragment &built)
{
    auto statement = prepare(built);
    std::vector<Json> rows;
    while (statement.step())
        rows.push_back(readStored(collection, statement));
    return rows;
}

std::optional<Json> SqlCampStore::byId(const Collection &collection, const std::string &id)
{
    if (!isObjectId(id))
        return std::nullopt;
    auto rows = select(collection, query::idEquals(collection, id), {{nullptr, false}}, 1, 0);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

Populator SqlCampStore::populator()
{
    return Populator([this](const Collection &target, const std::string &id) { return byId(target, id); });
}

PageRows SqlCampStore::pageRows(const query::FindQuery &query, const query::Paging &paging,
                                std::optional<std::uint64_t> commits)
{
    return PageRows(db(), boundaries_, query, paging, commits);
}

SqlCampStore::Page SqlCampStore::page(const query::FindQuery &query, const query::Paging &paging, Populator &populator,
                                      std::optional<std::uint64_t> commits, const Join *join)
{
    std::vector<Json> rows;
    for (auto found = pageRows(query, paging, commits); found.step();)
        rows.push_back(readStored(*query.collection, found.row()));
    Page page{Json::array(), static_cast<std::int64_t>(rows.size()) > paging.size};
    const schema::Collection *target = join ? &schema::collectionNamed(join->target) : nullptr;
    for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < paging.size; ++i) {
        Json doc = populator.reply(*query.collection, rows[i]);
        if (join) {
            const auto joined = byId(*target, rows[i].value(join->via, ""));
            // The filter admits only rows naming a record, and records are never removed.
            if (!joined)
                throw std::runtime_error("dangling " + join->via + " of " + std::string(query.collection->name));
            doc[join->as] = populator.reply(*target, *joined);
        }
        page.docs.push_back(std::move(doc));
    }
    return page;
}

Json SqlCampStore::storedReply(const Collection &collection, const std::string &id)
{
    return reading([&] {
        auto stored = byId(collection, id);
        if (!stored)
            notAcceptable("No " + std::string(collection.name) + " record has this id");
        return populator().reply(collection, *stored);
    });
}

} // namespace curavel::store
