/*
 * Writes the SQLite forms of the constructs that differ between engines, with JSON kept as text
 * and read or changed through SQL functions. Its placeholders carry no number, so values must be
 * bound in the order their placeholders appear in the text.
 */
#include "sql/sqlite_dialect.h"

#include "sql/fragment.h"

namespace curavel::sql {

namespace {

// A key of a JSON object as a path: keys are plain names, so they need no escaping inside quotes.
std::string jsonPath(const std::string &key) { return "$.\"" + key + "\""; }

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

    void appendJsonValue(Fragment &out, std::string_view column, const std::string &key) const override
    {
        out << "json_extract(" << column << ", ";
        out.bind(jsonPath(key)) << ")";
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

    std::string_view sequenceColumn() const override { return "seq INTEGER PRIMARY KEY AUTOINCREMENT"; }
};

} // namespace

const Dialect &sqliteDialect()
{
    static const SqliteDialect dialect;
    return dialect;
}

} // namespace curavel::sql
