/*
 * Stores audit entries in a SQLite table as a chain: each entry's hash is computed from the entry
 * and the hash before it. Appending takes the next number, hashes and inserts; verifying walks the
 * table from number 1 and recomputes the same hashes, so both must see an entry with identical
 * content. Reading and verifying share one row decoder. Numbers run without gaps, and SQLite's own
 * record of the highest number reveals entries missing from the end.
 */
#include "store/sqlite_audit_trail.h"

#include "store/timestamps.h"

namespace curavel::store {

namespace {

// The order is shared: readEntry reads these columns as 0 to 12 and appendAuditEntry binds them as
// 1 to 13, so a change here must be made in both.
const char *const kColumns = "\"seq\", \"at\", \"staffId\", \"staffName\", \"device\", \"address\", \"action\", "
                             "\"change\", \"collection\", \"recordId\", \"fields\", \"detail\", \"hash\"";

// The highest number ever given, including to entries that are no longer there.
std::int64_t lastNumberGiven(Connection &connection)
{
    // AUTOINCREMENT keeps its highest number in sqlite_sequence, which has no row until the first
    // insert. Each coalesce turns such a null into 0, since SQLite's max of two values is null if
    // either is. An empty trail thus gives 0, and its first entry gets number 1.
    auto statement = connection.prepare("SELECT max(coalesce((SELECT \"seq\" FROM sqlite_sequence WHERE "
                                        "\"name\" = 'AuditTrail'), 0), coalesce((SELECT max(\"seq\") FROM "
                                        "\"AuditTrail\"), 0))");
    statement.step();
    return statement.integer(0);
}

audit::Entry readEntry(const Statement &row)
{
    audit::Entry entry;
    entry.seq = row.integer(0);
    entry.at = row.text(1);
    entry.who = {row.text(2), row.text(3), row.text(4), row.text(5), row.text(6)};
    entry.change = row.text(7);
    entry.collection = row.text(8);
    entry.recordId = row.text(9);
    // A damaged text reads as nothing here; the chain check then reports the entry as altered.
    const audit::Json fields = audit::Json::parse(row.text(10), nullptr, false);
    // Anything but an array of strings is skipped without an error, so one bad row does not stop a
    // listing.
    if (fields.is_array())
        for (const auto &name : fields)
            if (name.is_string())
                entry.fields.push_back(name.get<std::string>());
    entry.detail = audit::Json::parse(row.text(11), nullptr, false);
    if (entry.detail.is_discarded())
        entry.detail = nullptr;
    entry.hash = row.text(12);
    return entry;
}

} // namespace

void createAuditTrail(Connection &connection)
{
    // There is no IF NOT EXISTS, so this fails on a database that already has the table. The
    // triggers abort any UPDATE or DELETE statement that reaches a row.
    connection.execute(R"(CREATE TABLE "AuditTrail" (
        "seq" INTEGER PRIMARY KEY AUTOINCREMENT, "at" TEXT NOT NULL, "staffId" TEXT NOT NULL,
        "staffName" TEXT NOT NULL, "device" TEXT NOT NULL, "address" TEXT NOT NULL, "action" TEXT NOT NULL,
        "change" TEXT NOT NULL, "collection" TEXT NOT NULL, "recordId" TEXT NOT NULL, "fields" TEXT NOT NULL,
        "detail" TEXT NOT NULL, "hash" TEXT NOT NULL);
    CREATE INDEX "AuditTrail_by_recordId" ON "AuditTrail" ("recordId");
    CREATE INDEX "AuditTrail_by_at" ON "AuditTrail" ("at");
    CREATE TRIGGER "AuditTrail_never_updated" BEFORE UPDATE ON "AuditTrail"
        BEGIN SELECT RAISE(ABORT, 'audit entries are never changed'); END;
    CREATE TRIGGER "AuditTrail_never_deleted" BEFORE DELETE ON "AuditTrail"
        BEGIN SELECT RAISE(ABORT, 'audit entries are never deleted'); END;)");
}

void appendAuditEntry(Connection &connection, audit::Entry entry)
{
    // The number and the previous hash must still be the last ones when the INSERT runs, so call
    // this within a write transaction.
    entry.seq = lastNumberGiven(connection) + 1;
    entry.at = isoTimestamp(std::chrono::system_clock::now());
    std::string previousHash;
    {
        // The inner scope ends this SELECT before the INSERT is prepared.
        auto last = connection.prepare("SELECT \"hash\" FROM \"AuditTrail\" ORDER BY \"seq\" DESC LIMIT 1");
        if (last.step())
            previousHash = last.text(0);
    }
    // Hashed only once seq and at are set, because verification hashes the entry as read back,
    // with both in it.
    entry.hash = audit::chainHash(previousHash, entry);
    const audit::Json stored = audit::toJson(entry);
    auto insert = connection.prepare(std::string("INSERT INTO \"AuditTrail\" (") + kColumns +
                                     ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, entry.seq);
    // The nine texts take placeholders 2 to 10, leaving 11 to 13 for fields, detail and hash.
    int column = 2;
    for (const char *key :
         {"at", "staffId", "staffName", "device", "address", "action", "change", "collection", "recordId"})
        insert.bind(column++, stored[key].get<std::string>());
    insert.bind(column++, stored["fields"].dump());
    insert.bind(column++, stored["detail"].dump());
    insert.bind(column, entry.hash);
    insert.run();
}

std::vector<audit::Entry> readAuditEntries(Connection &connection, const audit::Query &query)
{
    std::string sql = std::string("SELECT ") + kColumns + " FROM \"AuditTrail\" WHERE \"at\" >= ?";
    if (!query.recordId.empty())
        sql += " AND \"recordId\" = ?";
    sql += query.newestFirst ? " ORDER BY \"seq\" DESC" : " ORDER BY \"seq\"";
    sql += " LIMIT ? OFFSET ?";
    auto statement = connection.prepare(sql);
    int column = 1;
    statement.bind(column++, query.since);
    // Must repeat the condition under which the clause was added, or the later values would shift
    // by one placeholder.
    if (!query.recordId.empty())
        statement.bind(column++, query.recordId);
    // SQLite takes a negative LIMIT as no limit, and OFFSET needs a LIMIT before it, so a limit of
    // 0 or less becomes -1.
    statement.bind(column++, query.limit > 0 ? query.limit : std::int64_t(-1));
    statement.bind(column, query.offset);
    std::vector<audit::Entry> entries;
    while (statement.step())
        entries.push_back(readEntry(statement));
    return entries;
}

audit::Check verifyAuditChain(Connection &connection)
{
    audit::Check check;
    std::string previousHash;
    std::int64_t expected = 1;
    auto statement = connection.prepare(std::string("SELECT ") + kColumns + " FROM \"AuditTrail\" ORDER BY \"seq\"");
    while (statement.step()) {
        const audit::Entry entry = readEntry(statement);
        // With 4 expected and 6 read, entries 4 to 5 are reported missing.
        if (entry.seq != expected) {
            check.problem =
                "entries " + std::to_string(expected) + " to " + std::to_string(entry.seq - 1) + " are missing";
            return check;
        }
        // The check stops at the first mismatch, and check.entries then counts the entries that
        // passed before it.
        if (audit::chainHash(previousHash, entry) != entry.hash) {
            check.problem = "entry " + std::to_string(entry.seq) + " was altered";
            return check;
        }
        previousHash = entry.hash;
        ++expected;
        ++check.entries;
    }
    // A gap at the end has no later row to show it. If the last row is 8, expected is 9; a highest
    // given number of 10 reports 9 to 10 missing, while 8 means the trail is complete.
    if (const auto given = lastNumberGiven(connection); given >= expected)
        check.problem = "entries " + std::to_string(expected) + " to " + std::to_string(given) + " are missing";
    return check;
}

} // namespace curavel::store
