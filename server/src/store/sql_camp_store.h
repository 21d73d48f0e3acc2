#pragma once

#include <atomic>

#include "query/query_document.h"
#include "sql/fragment.h"
#include "store/audit_queue.h"
#include "store/camp_store.h"
#include "store/database.h"
#include "store/page_boundaries.h"
#include "store/population.h"
#include "store/thread_connections.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace curavel::store {

// CampStore over a SQL database engine (SQLite, PostgreSQL): the engine's connections and dialect
// are all that differs. Reads are in camp_reads.cpp, writes in camp_writes.cpp, what both use in
// sql_camp_store.cpp. The statements come from sql/statements.h in the engine's dialect.
class SqlCampStore final : public CampStore
{
public:
    // Takes the worker threads' connections from `source`, their writes grouped on one connection
    // opened with `groupedWriter` when it is set; migrates the camp's database.
    SqlCampStore(std::unique_ptr<ThreadConnections::Source> source, ThreadConnections::Opener groupedWriter,
                 const query::QueryLimits &limits);

    Json getAll(const Json &document) override;
    std::string getAllText(const Json &document) override;
    Json getAllJoined(const Json &document, const Join &join) override;
    Json getOne(const Json &document) override;
    Json getMultipleAll(const Json &subQueries) override;
    Json typeData(const Json &document) override;
    Json insertOne(const std::string &model, const Json &useData) override;
    Json updateOne(const std::string &model, const std::string &id, const Json &useData, bool isDelete) override;
    std::optional<Json> findRaw(const std::string &model, const Json &where) override;
    std::vector<Json> findAllRaw(const std::string &model, const Json &where, const Json &sort,
                                 long long limit) override;
    std::string insertRaw(const std::string &model, Json document) override;
    void updateRaw(const std::string &model, const std::string &id, const Json &set) override;
    std::int64_t updateManyRaw(const std::string &model, const Json &where, const Json &set) override;
    Json toReply(const std::string &model, const Json &stored) override;
    void transaction(const std::function<void()> &work) override;
    void setCommitListener(CommitListener listener) override;
    void readAtChangeNumber(const std::function<void(std::int64_t changeNumber)> &work) override;
    void recordEvent(const std::string &change, const std::string &collection, const std::string &recordId,
                     const Json &detail) override;
    void recordRead(const std::string &change, const std::string &collection, const std::string &recordId,
                    const Json &detail) override;
    std::vector<audit::Entry> auditEntries(const audit::Query &query) override;
    audit::Check verifyAudit() override;
    void anchorAuditTrail(audit::TailAnchor anchor) override;

private:
    // One page of matches in reply form; `more` tells whether matches follow it.
    struct Page
    {
        Json docs;
        bool more = false;
    };

    Connection &db() { return connections_.current(); }
    void keepAuditTail(const audit::Tail &tail);
    // The statement of `built` with its values bound.
    Statement prepare(const sql::Fragment &built);
    template <typename Work>
    auto reading(Work &&work) -> decltype(work())
    {
        return connections_.reading(std::forward<Work>(work));
    }

    std::vector<Json> select(const schema::Collection &collection, const query::Filter &filter,
                             const std::vector<query::SortKey> &sort, std::int64_t limit, std::int64_t offset);
    // The stored records the SELECT `built` yields.
    std::vector<Json> readAll(const schema::Collection &collection, const sql::Fragment &built);
    std::optional<Json> byId(const schema::Collection &collection, const std::string &id);
    Populator populator();
    // The rows of a page of `query` and the row after it (search parts narrowed where it pays).
    // `commits`: ThreadConnections::snapshotCommits of the reply's transaction.
    PageRows pageRows(const query::FindQuery &query, const query::Paging &paging, std::optional<std::uint64_t> commits);
    Page page(const query::FindQuery &query, const query::Paging &paging, Populator &populator,
              std::optional<std::uint64_t> commits, const Join *join = nullptr);
    Json pageReply(const query::FindQuery &query, const query::Paging &paging, const Join *join);
    Json storedReply(const schema::Collection &collection, const std::string &id);

    std::string campLanguage();
    void checkReferences(const schema::Collection &collection, const Json &values);
    void checkUnused(const schema::Collection &collection, const std::string &id);
    // Waits for the audit entries of reads queued so far.
    void settleReadAudit();
    // The audit entry of a write, inside its transaction.
    void audited(const std::string &change, const schema::Collection &collection, const std::string &recordId,
                 const Json &values, const Json &extra, const Json &detail = Json::object());
    // Runs an insert or update of the values `written`; a broken unique index becomes its refusal.
    void runWrite(const schema::Collection &collection, Statement &statement, const Json &written);
    // A record ready to add: defaults filled in, its values checked and its INSERT built, all of which
    // needs no write transaction, so it is done before one begins.
    struct NewRecord
    {
        std::string id;
        Json record;
        sql::Fragment insert;
    };
    NewRecord newRecord(const schema::Collection &collection, const Json &values, const Json &extra);
    // Adds it inside the write transaction, its references checked there.
    void insertRecord(const schema::Collection &collection, const NewRecord &record, const Json &values);
    void updateRecord(const schema::Collection &collection, const std::string &id, const Json &values,
                      const Json &extra, bool checkRecord);
    std::int64_t update(const schema::Collection &collection, const query::Filter &filter, Json values,
                        const Json &extra);

    ThreadConnections connections_;
    const query::QueryLimits limits_;
    PageBoundaries boundaries_;
    audit::TailAnchor anchor_;
    std::atomic<std::int64_t> keptTail_{0}; // the highest entry number handed to the anchor
    // Last: writes what reads left queued while the connections are still open.
    AuditQueue readAudit_;
};

} // namespace curavel::store
