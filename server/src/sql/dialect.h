#pragma once

#include "schema/collections.h"
#include "sql/value.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace curavel::sql {

struct Fragment;

// One regex search the search index answers: records whose `field` contains `text`.
struct SearchTerm
{
    std::string_view field;
    std::string_view text;
};

// What differs between database engines in the text of statements. Everything else (filters,
// sorting, paging, inserts, updates, the layout of tables) is built once for all engines
// (sql/statements.h), and reference embedding works on stored records whatever their engine.
class Dialect
{
public:
    virtual ~Dialect() = default;

    // The placeholder of the `number`th bound value, counted from 1.
    virtual std::string placeholder(std::size_t number) const = 0;
    // Appends a test that `pattern` occurs in the text that `appendValue` appends (false where it
    // is NULL).
    virtual void appendRegexMatch(Fragment &out, const std::function<void()> &appendValue, const std::string &pattern,
                                  bool caseInsensitive) const = 0;
    // Appends a SELECT of the `seq` of the records of `table` whose field contains the text of at
    // least one of `terms`, read through the table's search index. Letter case counts as the index's
    // folding has it: the result may hold more records, never fewer.
    virtual void appendSearchCandidates(Fragment &out, std::string_view table,
                                        const std::vector<SearchTerm> &terms) const = 0;
    // Appends the table a SELECT reads. `narrowed`: a search part of its filter reads candidates
    // through the search index, so the rows are to be fetched by `seq` rather than walked in an
    // index's order.
    virtual void appendSource(Fragment &out, std::string_view table, bool narrowed) const = 0;
    // Appends the JSON object of column `column` with the keys of `keys` set to their values.
    virtual void appendJsonWith(Fragment &out, std::string_view column, const Json &keys) const = 0;
    // The column type of fields of `kind`.
    virtual std::string_view columnType(schema::Kind kind) const = 0;
    // The column type of the JSON object of the keys beyond the declared fields.
    virtual std::string_view objectColumnType() const = 0;
    // The definition of the `seq` column: the insertion order, numbered by the database.
    virtual std::string_view sequenceColumn() const = 0;
    // Creates the AuditTrail table ("seq", "at", "staffId", "staffName", "device", "address",
    // "action", "change", "collection", "recordId", "fields", "detail", "hash"; seq given by the
    // writer, never reused) and the guards that refuse to change or remove its rows.
    virtual std::string_view auditTrailLayout() const = 0;
    // A SELECT of the highest audit entry number ever given, including to entries no longer there.
    virtual std::string_view lastAuditNumber() const = 0;
    // Copying rows as they are stored: the words after an INSERT's column list that let it give
    // `seq` itself, and the statement (empty when none is needed) run after such inserts into
    // `table`, so that the records added later are numbered after the copied ones.
    virtual std::string_view givenSequence() const = 0;
    virtual std::string sequenceAfterCopy(std::string_view table) const = 0;
};

} // namespace curavel::sql
