/*
 * Holds the parts of Connection that are the same for all engines: binding a built statement's
 * values and adding rows in bulk. The default bulk writer runs one INSERT per row, using a text
 * that writeRows builds once.
 */
#include "store/database.h"

#include "sql/dialect.h"
#include "sql/fragment.h"

namespace curavel::store {

Statement Connection::prepare(const sql::Fragment &built)
{
    Statement statement = prepare(built.sql);
    for (std::size_t i = 0; i < built.params.size(); ++i)
        statement.bind(static_cast<int>(i) + 1, built.params[i]);
    return statement;
}

namespace {

class RowByRow final : public RowWriter
{
public:
    RowByRow(Connection &connection, std::string insert) : connection_(connection), insert_(std::move(insert)) {}

    void add(const std::vector<sql::Value> &row) override
    {
        // Asking again for each row is cheap, since a connection prepares each text once.
        auto statement = connection_.prepare(insert_);
        for (std::size_t i = 0; i < row.size(); ++i)
            statement.bind(static_cast<int>(i) + 1, row[i]);
        statement.run();
    }

    // Each add has already run its INSERT, so nothing is left to send.
    void finish() override {}

private:
    // The connection must outlive the writer.
    Connection &connection_;
    const std::string insert_;
};

} // namespace

std::unique_ptr<RowWriter> Connection::writeRows(const std::string &table, const std::vector<std::string> &columns)
{
    std::string list, values;
    // Parameters count from 1, so the column at index 0 gets placeholder 1, matching the binding
    // in add.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        list += (i ? ", " : "") + sql::quotedName(columns[i]);
        values += (i ? ", " : "") + dialect().placeholder(i + 1);
    }
    return std::make_unique<RowByRow>(*this,
                                      "INSERT INTO " + sql::quotedName(table) + " (" + list + ") " +
                                          std::string(dialect().givenSequence()) + " VALUES (" + values + ")");
}

} // namespace curavel::store
