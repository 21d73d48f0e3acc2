#include "sql/postgres_dialect.h"

#include "errors/refusal.h"
#include "query/postgres_pattern.h"
#include "sql/fragment.h"

namespace curavel::sql {

namespace {

// "%text%" with the wildcards and the escape character of the text escaped.
std::string likePattern(std::string_view text)
{
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

class PostgresDialect final : public Dialect
{
public:
    std::string placeholder(std::size_t number) const override { return "$" + std::to_string(number); }

    // The pattern in PostgreSQL's syntax, with RE2's matches (query/postgres_pattern.h).
    void appendRegexMatch(Fragment &out, const std::function<void()> &appendValue, const std::string &pattern,
                          bool caseInsensitive) const override
    {
        const auto translated = query::postgresPattern(pattern);
        if (!translated)
            notAcceptable("Invalid Search Text");
        if (!caseInsensitive) {
            appendValue();
            out << " ~ ";
            out.bind(*translated);
            return;
        }
        out << foldedFunctionName << "(";
        appendValue();
        out << ") ~* " << foldedFunctionName << "(";
        out.bind(*translated) << ")";
    }

    // ILIKE on the folded texts, which the trigram indexes (pg_trgm) of the folded columns serve.
    void appendSearchCandidates(Fragment &out, std::string_view table,
                                const std::vector<SearchTerm> &terms) const override
    {
        out << "SELECT seq FROM ";
        out.name(table) << " WHERE (";
        bool first = true;
        for (const auto &term : terms) {
            out << (first ? "" : " OR ");
            first = false;
            out << foldedFunctionName << "(";
            out.name(term.field) << ") ILIKE " << foldedFunctionName << "(";
            out.bind(likePattern(term.text)) << ")";
        }
        out << ")";
    }

    void appendSource(Fragment &out, std::string_view table, bool) const override { out.name(table); }

    void appendJsonWith(Fragment &out, std::string_view column, const Json &keys) const override
    {
        out << column << " || jsonb_build_object(";
        bool first = true;
        for (const auto &item : keys.items()) {
            out << (first ? "" : ", ");
            first = false;
            out.bind(item.key()) << "::text, ";
            out.bind(item.value().dump()) << "::jsonb";
        }
        out << ")";
    }

    std::string_view columnType(schema::Kind kind) const override
    {
        switch (kind) {
        case schema::Kind::Integer: return "BIGINT";
        case schema::Kind::Boolean:
            return "SMALLINT"; // bound as 0/1, as in every engine
        // JSON values are kept as the text written, as in every engine, so their keys keep their order.
        default: return "TEXT";
        }
    }

    std::string_view objectColumnType() const override { return "JSONB"; }

    std::string_view sequenceColumn() const override { return "seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"; }

    std::string_view givenSequence() const override { return "OVERRIDING SYSTEM VALUE"; }

    // The identity's sequence knows nothing of numbers given past it.
    std::string sequenceAfterCopy(std::string_view table) const override
    {
        const std::string name = quotedName(table);
        return "SELECT setval(pg_get_serial_sequence('" + name + "', 'seq'), coalesce(max(seq), 0) + 1, false) FROM " +
            name;
    }

    // A one-row table keeps the highest number given, in the transaction of the entries. It is set
    // once per transaction, at its commit: the first of its deferred checks raises it to the last
    // entry, the others find it there and change nothing (a row rewritten for every entry of a large
    // transaction would leave a chain of versions that each later write walks). The guards also
    // refuse TRUNCATE, which row triggers do not see.
    std::string_view auditTrailLayout() const override
    {
        return R"(CREATE TABLE "AuditTrail_last" ("seq" BIGINT NOT NULL);
    INSERT INTO "AuditTrail_last" VALUES (0);
    CREATE TABLE "AuditTrail" (
        "seq" BIGINT PRIMARY KEY, "at" TEXT NOT NULL, "staffId" TEXT NOT NULL,
        "staffName" TEXT NOT NULL, "device" TEXT NOT NULL, "address" TEXT NOT NULL, "action" TEXT NOT NULL,
        "change" TEXT NOT NULL, "collection" TEXT NOT NULL, "recordId" TEXT NOT NULL, "fields" TEXT NOT NULL,
        "detail" TEXT NOT NULL, "hash" TEXT NOT NULL);
    CREATE INDEX "AuditTrail_by_recordId" ON "AuditTrail" ("recordId");
    CREATE INDEX "AuditTrail_by_at" ON "AuditTrail" ("at");
    CREATE FUNCTION "AuditTrail_refuse"() RETURNS trigger LANGUAGE plpgsql AS $guard$
        BEGIN RAISE EXCEPTION 'audit entries are never changed or deleted'; END $guard$;
    CREATE TRIGGER "AuditTrail_never_changed" BEFORE UPDATE OR DELETE ON "AuditTrail"
        FOR EACH ROW EXECUTE FUNCTION "AuditTrail_refuse"();
    CREATE TRIGGER "AuditTrail_never_emptied" BEFORE TRUNCATE ON "AuditTrail"
        FOR EACH STATEMENT EXECUTE FUNCTION "AuditTrail_refuse"();
    CREATE FUNCTION "AuditTrail_number"() RETURNS trigger LANGUAGE plpgsql AS $number$
        BEGIN UPDATE "AuditTrail_last" SET "seq" = (SELECT max("seq") FROM "AuditTrail") WHERE "seq" < NEW."seq";
        RETURN NULL; END $number$;
    CREATE CONSTRAINT TRIGGER "AuditTrail_numbered" AFTER INSERT ON "AuditTrail" DEFERRABLE INITIALLY DEFERRED
        FOR EACH ROW EXECUTE FUNCTION "AuditTrail_number"();)";
    }

    std::string_view lastAuditNumber() const override
    {
        return R"(SELECT greatest((SELECT "seq" FROM "AuditTrail_last"), )"
               R"(coalesce((SELECT max("seq") FROM "AuditTrail"), 0)))";
    }
};

} // namespace

const Dialect &postgresDialect()
{
    // Lives until the program ends, as fragments keep a pointer to their dialect.
    static const PostgresDialect dialect;
    return dialect;
}

} // namespace curavel::sql
