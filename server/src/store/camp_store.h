#pragma once

#include "audit/audit_entry.h"
#include "errors/refusal.h"
#include "query/limits.h"
#include "store/committed_writes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace curavel::store {

class PostgresPool;

// Ordered, so that records keep their keys in the order the client's readers list them.
using Json = nlohmann::ordered_json;

// How replies are dumped: compact, UTF-8 as it is, invalid bytes replaced.
std::string replyDump(const Json &value);

// One camp's data: the 13 collections in one SQLite file, or in one schema of a PostgreSQL
// database. Safe to use from many threads at once (each piece of work holds a connection of its own);
// destroy it only when no thread uses it any more.
class CampStore
{
public:
    // Opens (creating and migrating when needed) the camp database at `databaseFile`. `limits` bound
    // what one query document may ask (page sizes, filter size).
    static std::unique_ptr<CampStore> open(const std::filesystem::path &databaseFile,
                                           const query::QueryLimits &limits = {});
    // The same in the schema `schema` (created when missing) of the PostgreSQL database of `pool`,
    // whose connections it shares with the other camps. `schema` must be a plain name: lowercase
    // letters, digits and "_", at most 63 of them (refused otherwise).
    static std::unique_ptr<CampStore> openPostgres(std::shared_ptr<PostgresPool> pool, const std::string &schema,
                                                   const query::QueryLimits &limits = {});
    // The same with a pool of its own, of the database that the libpq connection string or URL
    // `conninfo` names (for the operator's commands, which open a camp or two).
    static std::unique_ptr<CampStore> openPostgres(const std::string &conninfo, const std::string &schema,
                                                   const query::QueryLimits &limits = {});
    virtual ~CampStore() = default;

    // ---- The generic interface, fed with the client's query documents as they arrive.
    // Replies hold records with every required key, references embedded whole, and no secret
    // (staffPassword "", otp null, loginToken []). Bad documents throw Refusal (4xx).

    // common/getAll: {"docs": [...], "hasNextPage": bool, "nextPage": int (only when true)}.
    // Without useLimit, usePage pages by the default page size; with neither, every match comes
    // (up to the unpaged cap). Without useSort the newest record comes first.
    virtual Json getAll(const Json &query) = 0;
    // The same reply as JSON text (compact, invalid UTF-8 replaced), written straight from the rows.
    virtual std::string getAllText(const Json &query) = 0;
    // A getAll page whose every record also carries, as its last key `join.as`, the reply form of the
    // `join.target` record named by its own (usually hidden) id field `join.via`. Records whose `via`
    // is empty are not matched, so every row of the page has its joined record.
    struct Join
    {
        std::string via;
        std::string target;
        std::string as;
    };
    virtual Json getAllJoined(const Json &query, const Join &join) = 0;
    // common/getOne: the first matching record, or null.
    virtual Json getOne(const Json &query) = 0;
    // common/getMultipleAll: one {"data": {"docs": [...], "hasNextPage": false}, "message": ""}
    // per sub-query, in order, with every match (hasNextPage is true only past the unpaged cap).
    virtual Json getMultipleAll(const Json &subQueries) = 0;
    // common/typeData: the distinct non-empty values of query["textId"] ("district") among the
    // matching active records, sorted, at most QueryLimits::typeDataCap of them.
    virtual Json typeData(const Json &query) = 0;
    // common/insertOne: stores the whitelisted, coerced keys of `useData` with every other key at
    // its default; returns the stored record in reply form.
    virtual Json insertOne(const std::string &model, const Json &useData) = 0;
    // common/updateOne: sets exactly the whitelisted keys of `useData` on the record `id` of `model`
    // (a soft delete when `isDelete`, which accepts only {"status": 0}); returns the record in reply form.
    virtual Json updateOne(const std::string &model, const std::string &id, const Json &useData, bool isDelete) = 0;

    // ---- The server's own access (logins, camp operations): stored documents as they are, with
    // references as ids and secrets included. Never send these to a client unchanged.

    // `where` uses the same filter language as useWhere; secret fields and keys beyond the declared
    // fields may be named here, and $lt, $lte, $gt, $gte and $in are available too. Without a sort
    // the newest record comes first; findAllRaw's `limit` 0 means no limit.
    virtual std::optional<Json> findRaw(const std::string &model, const Json &where) = 0;
    virtual std::vector<Json> findAllRaw(const std::string &model, const Json &where, const Json &sort = nullptr,
                                         long long limit = 0) = 0;
    // Inserts a document as given (no whitelist), filling _id (unless a valid one is given), defaults
    // and timestamps; returns the _id. Values must still fit their fields (refused otherwise),
    // references must name existing records, a staffPassword is given in clear and stored hashed.
    // Keys beyond the declared fields are kept as server bookkeeping (never in replies).
    virtual std::string insertRaw(const std::string &model, Json document) = 0;
    // Sets the given keys (no whitelist, same value rules) and updatedAt on record `id`; refuses an
    // unknown id.
    virtual void updateRaw(const std::string &model, const std::string &id, const Json &set) = 0;
    // Sets the given keys and updatedAt on every record matching `where` (camp resets); returns how
    // many records changed.
    virtual std::int64_t updateManyRaw(const std::string &model, const Json &where, const Json &set) = 0;
    // The reply form of a stored document: references embedded, secrets blanked.
    virtual Json toReply(const std::string &model, const Json &stored) = 0;
    // Runs `work` inside one write transaction (BEGIN IMMEDIATE); rolls back and rethrows when it throws.
    // Calls to this store from `work` on the same thread join that transaction; a nested transaction()
    // is a savepoint, so an inner failure that `work` catches undoes only the inner part.
    virtual void transaction(const std::function<void()> &work) = 0;

    // Told, right after each commit of a write transaction, what it changed. Set once, before the
    // store is used.
    virtual void setCommitListener(CommitListener listener) = 0;
    // Runs `work` on one snapshot of the camp, told the number of the camp's last committed write in
    // it: that number grows with every write transaction (of any process on the database), so it names
    // the state that every read of this store inside `work` sees.
    virtual void readAtChangeNumber(const std::function<void(std::int64_t changeNumber)> &work) = 0;

    // ---- The audit trail. Every write above appends an entry, in its own transaction, naming the
    // actor of audit::Scope::current() and the fields written (never their values).

    // Appends an entry for an action that writes no record (a failed login, an upload, a print).
    virtual void recordEvent(const std::string &change, const std::string &collection, const std::string &recordId,
                             const Json &detail = Json::object()) = 0;
    // The same for a read (a document fetched), which so never waits for the camp's writers: the entry
    // is queued and appended a moment later by the store's own thread. Reading the trail here first
    // waits for the entries queued before; an entry still queued when the process is killed is lost.
    virtual void recordRead(const std::string &change, const std::string &collection, const std::string &recordId,
                            const Json &detail = Json::object()) = 0;
    virtual std::vector<audit::Entry> auditEntries(const audit::Query &query) = 0;
    // Checks the chain, and its end against the anchor's when one is set.
    virtual audit::Check verifyAudit() = 0;
    // From now on the trail's last entry is also kept in `anchor` after every write transaction.
    // Set once, before the store is shared.
    virtual void anchorAuditTrail(audit::TailAnchor anchor) = 0;
};

} // namespace curavel::store
