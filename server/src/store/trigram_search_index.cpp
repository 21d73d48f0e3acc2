#include "sql/fragment.h"
#include "sql/postgres_dialect.h"
#include "store/database.h"
#include "store/search_index.h"

namespace curavel::store {

namespace {

// The letters that a case-blind search in the SQLite engine (RE2's Unicode case folding) takes for
// another letter that PostgreSQL's case mapping does not lead to, each beside the letter it folds to.
// Long s, Kelvin and Angstrom signs, micro sign, capital sharp s, title-case digraphs, the Greek
// symbol forms and final sigma, the ohm sign, the old Cyrillic letter forms.
constexpr const char *foldedFrom =
    "\u017F\u212A\u212B\u00B5\u1E9E\u01C5\u01C8\u01CB\u01F2\u0345\u1FBE\u03D0\u03F5\u03D1\u03F4"
    "\u03F0\u03D6\u03F1\u03C2\u03D5\u2126\u1E9B\u1C80\u1C81\u1C82\u1C83\u1C84\u1C85\u1C86\u1C87\u1C88";
constexpr const char *foldedTo =
    "sk\u00E5\u03BC\u00DF\u01C6\u01C9\u01CC\u01F3\u03B9\u03B9\u03B2\u03B5\u03B8\u03B8"
    "\u03BA\u03C0\u03C1\u03C3\u03C6\u03C9\u1E61\u0432\u0434\u043E\u0441\u0442\u0442\u044A\u0463\uA64B";

// The candidates are read with ILIKE on the folded text of the records' own columns, which these
// indexes serve; the engine keeps them up to date with every write, so there is nothing to refresh.
class TrigramSearchIndex final : public SearchIndex
{
public:
    void sync(Connection &connection) const override
    {
        createFunction(connection);
        for (const auto &collection : schema::collections())
            for (const auto field : collection.searchable)
                connection.execute("CREATE INDEX IF NOT EXISTS " + indexName(collection, field) + " ON " +
                                   sql::quotedName(collection.name) + " USING gin (" + sql::foldedFunctionName + "(" +
                                   sql::quotedName(field) + ") public.gin_trgm_ops)");
    }

    // A GIN index is built from all the rows at once far faster than it takes them one by one.
    void bulkCopy(Connection &connection, const std::function<void()> &copy) const override
    {
        for (const auto &collection : schema::collections())
            for (const auto field : collection.searchable)
                connection.execute("DROP INDEX IF EXISTS " + indexName(collection, field));
        copy();
        sync(connection);
    }

    std::vector<std::int64_t> textChanges(Connection &, const schema::Collection &, const query::Filter &,
                                          const query::Json &) const override
    {
        return {};
    }

    void refresh(Connection &, const schema::Collection &, const std::vector<std::int64_t> &) const override {}

private:
    static std::string indexName(const schema::Collection &collection, std::string_view field)
    {
        return sql::quotedName(std::string(collection.name) + "_search_" + std::string(field));
    }

    static void createFunction(Connection &connection)
    {
        // Immutable plain SQL, which PostgreSQL inlines: the indexes of its results serve the
        // searches that apply it.
        connection.execute(
            std::string("CREATE OR REPLACE FUNCTION ") + sql::foldedFunctionName +
            "(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT translate($1, '" +
            foldedFrom + "', '" + foldedTo + "') $$");
    }
};

} // namespace

const SearchIndex &trigramSearchIndex()
{
    static const TrigramSearchIndex index;
    return index;
}

} // namespace curavel::store
