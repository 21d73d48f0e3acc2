/*
 * Adds the two summary columns to the print batches, then fills them from the slips stored in each
 * batch's extra JSON. It works in two passes: the first computes all summaries in memory, the
 * second writes them by seq.
 */
#include "store/batch_summaries_step.h"

#include "schema/collections.h"
#include "sql/dialect.h"
#include "sql/fragment.h"
#include "store/database.h"
#include "store/layout_columns.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace curavel::store {

namespace {

// As the batches were when the step was written: a later layout adds its own step.
constexpr std::size_t kFirstTokens = 5;

} // namespace

void fillBatchSummaries(Connection &connection)
{
    const auto columns = connection.columnsOf("PrintBatch");
    addColumnIfMissing(connection, columns, "PrintBatch", "slipCount", schema::Kind::Integer, "0");
    addColumnIfMissing(connection, columns, "PrintBatch", "firstTokens", schema::Kind::List, "'[]'");

    // The reading statement lives only in the block below, so the scan has ended before the
    // updates change the same table.
    std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> summaries;
    {
        auto rows = connection.prepare("SELECT seq, " + sql::quotedName(schema::extraColumn) + " FROM " +
                                       sql::quotedName("PrintBatch") + " ORDER BY seq");
        while (rows.step()) {
            // Text that does not parse, or is not an object, leads to a null here and the batch is
            // skipped, keeping the column defaults. An object without slips counts as an empty
            // list.
            const auto extra = nlohmann::json::parse(rows.textView(1), nullptr, false);
            const auto slips = extra.is_object() ? extra.value("slips", nlohmann::json::array()) : nlohmann::json();
            if (!slips.is_array())
                continue;
            // Seven slips give a count of 7 and five tokens. A slip that is not an object, or has
            // no tokenNo, adds an empty text, so the positions still match the slips.
            auto tokens = nlohmann::json::array();
            for (std::size_t i = 0; i < std::min(slips.size(), kFirstTokens); ++i)
                tokens.push_back(slips[i].is_object() ? slips[i].value("tokenNo", "") : "");
            summaries.emplace_back(rows.integer(0), static_cast<std::int64_t>(slips.size()), tokens.dump());
        }
    }
    const auto &dialect = connection.dialect();
    // Placeholders 1 to 3 must match the bind calls in the loop below.
    const std::string update = "UPDATE " + sql::quotedName("PrintBatch") + " SET " + sql::quotedName("slipCount") +
        " = " + dialect.placeholder(1) + ", " + sql::quotedName("firstTokens") + " = " + dialect.placeholder(2) +
        " WHERE seq = " + dialect.placeholder(3);
    for (const auto &[seq, count, tokens] : summaries) {
        auto statement = connection.prepare(update);
        statement.bind(1, count);
        statement.bind(2, tokens);
        statement.bind(3, seq);
        statement.run();
    }
}

} // namespace curavel::store
