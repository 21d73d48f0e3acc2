#include "sql/fragment.h"
#include "store/database.h"
#include "store/search_index.h"

namespace curavel::store {

namespace {

// The candidates are read with ILIKE on the records' own columns, which these indexes serve; the
// engine keeps them up to date with every write, so there is nothing to refresh.
class TrigramSearchIndex final : public SearchIndex
{
public:
    void sync(Connection &connection) const override
    {
        for (const auto &collection : schema::collections())
            for (const auto field : collection.searchable)
                connection.execute("CREATE INDEX IF NOT EXISTS " +
                                   sql::quotedName(std::string(collection.name) + "_search_" + std::string(field)) +
                                   " ON " + sql::quotedName(collection.name) + " USING gin (" + sql::quotedName(field) +
                                   " public.gin_trgm_ops)");
    }

    std::vector<std::int64_t> textChanges(Connection &, const schema::Collection &, const query::Filter &,
                                          const query::Json &) const override
    {
        return {};
    }

    void refresh(Connection &, const schema::Collection &, const std::vector<std::int64_t> &) const override {}
};

} // namespace

const SearchIndex &trigramSearchIndex()
{
    static const TrigramSearchIndex index;
    return index;
}

} // namespace curavel::store
