#include "sql/sqlite_dialect.h"

#include "sql/fragment.h"

namespace curavel::sql {

namespace {

// A key of a JSON object as a path: keys are plain names, so they need no escaping inside quotes.
std::string jsonPath(const std::string &key) { return "$.\"" + key + "\""; }

// A phrase of the full-text query language: the text in double quotes, its quotes doubled.
std::string phrase(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// "{patientName favourName} : \"text\" OR {district} : \"other\"": the fields of each text together.
std::string matchExpression(const std::vector<SearchTerm> &terms)
{
    std::string expression;
    std::vector<bool> done(terms.size(), false);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (done[i])
            continue;
        std::string fields;
        for (std::size_t j = i; j < terms.size(); ++j)
            if (!done[j] && terms[j].text == terms[i].text) {
                fields += (fields.empty() ? "" : " ") + std::string(terms[j].field);
                done[j] = true;
            }
        expression += (expression.empty() ? "{" : " OR {") + fields + "} : " + phrase(terms[i].text);
    }
    return expression;
}

class SqliteDialect final : public Dialect
{
public:
    std::string placeholder(std::size_t) const override { return "?"; }

    void appendRegexMatch(Fragment &out, const std::function<void()> &appendValue, const std::string &pattern,
                          bool caseInsensitive) const override
    {
        out << regexFunctionName << "(";
        // Must come before the pattern is bound: for an undeclared key this call binds a JSON path
        // of its own.
        appendValue();
        out << ", ";
        out.bind(pattern) << ", ";
        out.bind(std::int64_t{caseInsensitive ? 1 : 0}) << ")";
    }

    void appendSearchCandidates(Fragment &out, std::string_view table,
                                const std::vector<SearchTerm> &terms) const override
    {
        const std::string index = quotedName(searchTableName(table));
        out << "SELECT rowid AS seq FROM " << index << " WHERE " << index << " MATCH ";
        out.bind(matchExpression(terms));
    }

    // Without statistics the planner would walk a sorting index and test every row against the
    // candidates; NOT INDEXED leaves it the lookup of the candidates by seq.
    void appendSource(Fragment &out, std::string_view table, bool narrowed) const override
    {
        out.name(table);
        if (narrowed)
            out << " NOT INDEXED";
    }

    void appendJsonWith(Fragment &out, std::string_view column, const Json &keys) const override
    {
        out << "json_set(" << column;
        for (const auto &item : keys.items()) {
            out << ", ";
            // json() makes json_set store the parsed value; without it, an object would end up as
            // a quoted string.
            out.bind(jsonPath(item.key())) << ", json(";
            out.bind(item.value().dump()) << ")";
        }
        out << ")";
    }

    std::string_view columnType(schema::Kind kind) const override
    {
        // Fields stored as JSON fall under TEXT here, next to plain text and timestamps.
        return kind == schema::Kind::Integer || kind == schema::Kind::Boolean ? "INTEGER" : "TEXT";
    }

    std::string_view objectColumnType() const override { return "TEXT"; }

    std::string_view sequenceColumn() const override { return "seq INTEGER PRIMARY KEY AUTOINCREMENT"; }

    // AUTOINCREMENT raises its counter to every seq inserted.
    std::string_view givenSequence() const override { return ""; }
    std::string sequenceAfterCopy(std::string_view) const override { return {}; }

    std::string_view auditTrailLayout() const override
    {
        return R"(CREATE TABLE "AuditTrail" (
        "seq" INTEGER PRIMARY KEY AUTOINCREMENT, "at" TEXT NOT NULL, "staffId" TEXT NOT NULL,
        "staffName" TEXT NOT NULL, "device" TEXT NOT NULL, "address" TEXT NOT NULL, "action" TEXT NOT NULL,
        "change" TEXT NOT NULL, "collection" TEXT NOT NULL, "recordId" TEXT NOT NULL, "fields" TEXT NOT NULL,
        "detail" TEXT NOT NULL, "hash" TEXT NOT NULL);
    CREATE INDEX "AuditTrail_by_recordId" ON "AuditTrail" ("recordId");
    CREATE INDEX "AuditTrail_by_at" ON "AuditTrail" ("at");
    CREATE TRIGGER "AuditTrail_never_updated" BEFORE UPDATE ON "AuditTrail"
        BEGIN SELECT RAISE(ABORT, 'audit entries are never changed'); END;
    CREATE TRIGGER "AuditTrail_never_deleted" BEFORE DELETE ON "AuditTrail"
        BEGIN SELECT RAISE(ABORT, 'audit entries are never deleted'); END;)";
    }

    // AUTOINCREMENT remembers the highest number in sqlite_sequence even when its row is gone.
    std::string_view lastAuditNumber() const override
    {
        return R"(SELECT max(coalesce((SELECT "seq" FROM sqlite_sequence WHERE "name" = 'AuditTrail'), 0), )"
               R"(coalesce((SELECT max("seq") FROM "AuditTrail"), 0)))";
    }
};

} // namespace

const Dialect &sqliteDialect()
{
    static const SqliteDialect dialect;
    return dialect;
}

} // namespace curavel::sql
