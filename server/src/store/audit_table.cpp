/*
 * Keeps the audit trail as a chain: each appended entry takes the next number and a hash computed
 * from its content and the hash before it. Reading turns rows back into entries, and verification
 * walks them in number order, recomputing each hash from the stored one before it. Appending reads
 * the last number and hash before it inserts, so both must happen in the one write transaction the
 * caller holds open.
 */
#include "store/audit_table.h"

#include "sql/dialect.h"
#include "sql/fragment.h"
#include "store/timestamps.h"

#include <limits>

namespace curavel::store {

namespace {

// This order is shared: readEntry reads the columns by index, 0 for seq to 12 for hash, and
// appendAuditEntry binds its values in the same sequence. A column added or moved here must be
// changed in both.
const char *const kColumns = "\"seq\", \"at\", \"staffId\", \"staffName\", \"device\", \"address\", \"action\", "
                             "\"change\", \"collection\", \"recordId\", \"fields\", \"detail\", \"hash\"";

// The highest number ever given, including to entries that are no longer there.
std::int64_t lastNumberGiven(Connection &connection)
{
    auto statement = connection.prepare(std::string(connection.dialect().lastAuditNumber()));
    statement.step();
    return statement.integer(0);
}

audit::Entry readEntry(const Statement &row)
{
    audit::Entry entry;
    entry.seq = row.integer(0);
    entry.at = row.text(1);
    // The braces fill the members by position, so columns 2 to 6 must stay in the order in which
    // the actor's members are declared.
    entry.who = {row.text(2), row.text(3), row.text(4), row.text(5), row.text(6)};
    entry.change = row.text(7);
    entry.collection = row.text(8);
    entry.recordId = row.text(9);
    // A damaged text reads as nothing here; the chain check then reports the entry as altered.
    const audit::Json fields = audit::Json::parse(row.text(10), nullptr, false);
    // Anything but an array leaves the field list empty, and elements that are not strings are
    // skipped.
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
    connection.execute(std::string(connection.dialect().auditTrailLayout()));
}

void appendAuditEntry(Connection &connection, audit::Entry entry)
{
    // Counts on from the highest number ever given, not from the last row. If entry 10 was the
    // last and has been removed, the next one becomes 11 and the gap at 10 stays visible to
    // verifyAuditChain.
    entry.seq = lastNumberGiven(connection) + 1;
    entry.at = isoTimestamp(std::chrono::system_clock::now());
    const auto previous = lastAuditEntry(connection);
    // The number and time must be set before this line, because verification hashes the entry as
    // read back with both filled in.
    entry.hash = audit::chainHash(previous ? previous->hash : "", entry);
    const audit::Json stored = audit::toJson(entry);
    sql::Fragment insert(connection.dialect());
    insert << "INSERT INTO \"AuditTrail\" (" << kColumns << ") VALUES (";
    insert.bind(entry.seq);
    // These keys must follow kColumns from its second column on; fields, detail and hash are bound
    // after the loop.
    for (const char *key :
         {"at", "staffId", "staffName", "device", "address", "action", "change", "collection", "recordId"}) {
        insert << ", ";
        insert.bind(stored[key].get<std::string>());
    }
    insert << ", ";
    insert.bind(stored["fields"].dump()) << ", ";
    insert.bind(stored["detail"].dump()) << ", ";
    insert.bind(entry.hash) << ")";
    connection.prepare(insert).run();
}

std::optional<audit::Tail> lastAuditEntry(Connection &connection)
{
    auto last = connection.prepare("SELECT \"seq\", \"hash\" FROM \"AuditTrail\" ORDER BY \"seq\" DESC LIMIT 1");
    if (!last.step())
        return std::nullopt;
    return audit::Tail{last.integer(0), last.text(1)};
}

std::vector<audit::Entry> readAuditEntries(Connection &connection, const audit::Query &query)
{
    sql::Fragment select(connection.dialect());
    select << "SELECT " << kColumns << " FROM \"AuditTrail\" WHERE \"at\" >= ";
    select.bind(query.since);
    if (!query.recordId.empty()) {
        select << " AND \"recordId\" = ";
        select.bind(query.recordId);
    }
    select << (query.newestFirst ? " ORDER BY \"seq\" DESC" : " ORDER BY \"seq\"") << " LIMIT ";
    // A limit of 0 or less becomes the largest integer, because SQLite accepts OFFSET only after a
    // LIMIT.
    select.bind(query.limit > 0 ? query.limit : std::numeric_limits<std::int64_t>::max()) << " OFFSET ";
    select.bind(query.offset);
    auto statement = connection.prepare(select);
    std::vector<audit::Entry> entries;
    while (statement.step())
        entries.push_back(readEntry(statement));
    return entries;
}

audit::Check verifyAuditChain(Connection &connection, const std::optional<audit::Tail> &kept)
{
    audit::Check check;
    std::string previousHash;
    std::string keptEntryHash; // the trail's own hash of the kept entry
    std::int64_t expected = 1;
    auto statement = connection.prepare(std::string("SELECT ") + kColumns + " FROM \"AuditTrail\" ORDER BY \"seq\"");
    while (statement.step()) {
        const audit::Entry entry = readEntry(statement);
        // Numbers must run 1, 2, 3 without a gap. With entries 1, 2 and 5, expected is 3 when 5
        // arrives, and the report says 3 to 4 are missing. The first problem found ends the check.
        if (entry.seq != expected) {
            check.problem =
                "entries " + std::to_string(expected) + " to " + std::to_string(entry.seq - 1) + " are missing";
            return check;
        }
        if (audit::chainHash(previousHash, entry) != entry.hash) {
            check.problem = "entry " + std::to_string(entry.seq) + " was altered";
            return check;
        }
        previousHash = entry.hash;
        if (kept && entry.seq == kept->seq)
            keptEntryHash = entry.hash;
        ++expected;
        ++check.entries;
    }
    // Here expected is one past the last entry read. If the trail ends at 7 but 9 was given, 8 to
    // 9 are reported. The kept tail is consulted only when the numbering shows no loss, and its
    // hash is compared only once the trail is known to reach that entry.
    if (const auto given = lastNumberGiven(connection); given >= expected)
        check.problem = "entries " + std::to_string(expected) + " to " + std::to_string(given) + " are missing";
    else if (kept && kept->seq >= expected)
        check.problem = "entries " + std::to_string(expected) + " to " + std::to_string(kept->seq) +
            " are missing from the end (the server kept entry " + std::to_string(kept->seq) + " as the last)";
    else if (kept && keptEntryHash != kept->hash)
        check.problem = "entry " + std::to_string(kept->seq) + " is not the one the server kept";
    return check;
}

} // namespace curavel::store
