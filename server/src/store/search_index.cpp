#include "store/search_index.h"

#include "query/search_parts.h"
#include "sql/fragment.h"
#include "sql/sqlite_dialect.h"
#include "sql/statements.h"
#include "store/database.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace curavel::store {

using schema::Collection;

namespace {

// Records indexed per statement while filling, between two progress lines.
constexpr std::int64_t fillChunk = 20'000;

// Candidates counted at most to choose between the index and an ordered walk.
constexpr double sampledCandidates = 500;

std::string indexName(const Collection &collection) { return sql::quotedName(sql::searchTableName(collection.name)); }

std::string fieldList(const Collection &collection)
{
    std::string list;
    for (const auto field : collection.searchable)
        list += (list.empty() ? "" : ", ") + sql::quotedName(field);
    return list;
}

std::string insertFrom(const Collection &collection, const std::string &condition)
{
    return "INSERT INTO " + indexName(collection) + " (rowid, " + fieldList(collection) + ") SELECT seq, " +
        fieldList(collection) + " FROM " + sql::quotedName(collection.name) + " WHERE " + condition;
}

bool holdsDeclaredFields(Connection &connection, const Collection &collection)
{
    const auto columns = connection.columnsOf(sql::searchTableName(collection.name));
    return std::equal(columns.begin(), columns.end(), collection.searchable.begin(), collection.searchable.end());
}

std::int64_t lastSequence(Connection &connection, const Collection &collection)
{
    auto statement = connection.prepare("SELECT coalesce(max(seq), 0) FROM " + sql::quotedName(collection.name));
    statement.step();
    return statement.integer(0);
}

// `progress`: a line on stderr after each chunk, for a camp being indexed as it opens.
void fill(Connection &connection, const Collection &collection, bool progress)
{
    const std::int64_t last = lastSequence(connection, collection);
    const std::string insert = insertFrom(collection, "seq > ? AND seq <= ?");
    for (std::int64_t done = 0; done < last; done += fillChunk) {
        auto statement = connection.prepare(insert);
        statement.bind(1, done);
        statement.bind(2, done + fillChunk);
        statement.run();
        if (progress)
            std::fprintf(stderr, "indexing the search text of %s: %lld of %lld records\n",
                         std::string(collection.name).c_str(), static_cast<long long>(std::min(done + fillChunk, last)),
                         static_cast<long long>(last));
    }
}

class FullTextSearchIndex final : public SearchIndex
{
public:
    void sync(Connection &connection) const override;
    std::vector<std::int64_t> textChanges(Connection &connection, const Collection &collection,
                                          const query::Filter &filter, const query::Json &values) const override;
    void refresh(Connection &connection, const Collection &collection,
                 const std::vector<std::int64_t> &seqs) const override;

    // The empty index is filled once the records are in, as for a camp written before it existed.
    void bulkCopy(Connection &connection, const std::function<void()> &copy) const override
    {
        copy();
        for (const auto &collection : schema::collections())
            if (!collection.searchable.empty())
                fill(connection, collection, false);
    }
};

} // namespace

const SearchIndex &fullTextSearchIndex()
{
    static const FullTextSearchIndex index;
    return index;
}

void FullTextSearchIndex::sync(Connection &connection) const
{
    for (const auto &collection : schema::collections()) {
        if (collection.searchable.empty() || holdsDeclaredFields(connection, collection))
            continue;
        // Trigrams match any text of three characters or more; folding the case serves searches
        // with and without "i" from one index, since every candidate is tested in full anyway.
        connection.execute("DROP TABLE IF EXISTS " + indexName(collection));
        connection.execute("CREATE VIRTUAL TABLE " + indexName(collection) + " USING fts5(" + fieldList(collection) +
                           ", tokenize = 'trigram case_sensitive 0')");
        fill(connection, collection, true);
    }
}

std::vector<std::int64_t> FullTextSearchIndex::textChanges(Connection &connection, const Collection &collection,
                                                           const query::Filter &filter, const query::Json &values) const
{
    bool changesText = false;
    for (const auto &item : values.items())
        changesText = changesText || collection.isSearchable(item.key());
    std::vector<std::int64_t> seqs;
    if (!changesText)
        return seqs;
    auto statement = connection.prepare(sql::selectSequences(connection.dialect(), collection, filter));
    while (statement.step())
        seqs.push_back(statement.integer(0));
    return seqs;
}

void FullTextSearchIndex::refresh(Connection &connection, const Collection &collection,
                                  const std::vector<std::int64_t> &seqs) const
{
    if (collection.searchable.empty() || seqs.empty())
        return;
    // Built once: a camp reset rewrites every patient's searched text.
    const std::string removeText = "DELETE FROM " + indexName(collection) + " WHERE rowid = ?";
    const std::string addText = insertFrom(collection, "seq = ?");
    for (const std::int64_t seq : seqs) {
        auto removal = connection.prepare(removeText);
        removal.bind(1, seq);
        removal.run();
        auto addition = connection.prepare(addText);
        addition.bind(1, seq);
        addition.run();
    }
}

query::Filter narrowSearches(Connection &connection, const Collection &collection, query::Filter filter,
                             std::int64_t rows)
{
    const auto parts = query::searchParts(filter);
    if (parts.empty())
        return filter;
    const auto records = static_cast<double>(lastSequence(connection, collection));
    const double bound = std::sqrt(static_cast<double>(rows) * records);
    // Counting every candidate up to the bound would cost more, for a common text in a large camp,
    // than the ordered walk it chooses: the latest records stand for all of them, in a window where
    // the bound scales down to `sampledCandidates`.
    const double window = std::min(records, std::ceil(sampledCandidates * records / bound));
    const double limit = bound * window / records;
    for (query::Filter *part : parts) {
        if (bound < records) {
            auto count = connection.prepare(sql::countCandidates(connection.dialect(), collection, *part,
                                                                 static_cast<std::int64_t>(records - window),
                                                                 static_cast<std::int64_t>(limit) + 1));
            count.step();
            if (static_cast<double>(count.integer(0)) > limit)
                continue;
        }
        part->narrowedBy = &collection;
    }
    return filter;
}

} // namespace curavel::store
