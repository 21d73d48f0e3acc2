/*
 * Gives SQLite a text search backed by RE2. Registration ties regexMatch to a connection, and
 * SQLite calls it while evaluating rows; the compiled pattern passes from one call to the next as
 * auxiliary data of argument 1.
 */
#include "store/sqlite_regex.h"

#include "query/search_pattern.h"
#include "sql/sqlite_dialect.h"
#include "store/sqlite_db.h"

#include <re2/re2.h>

namespace curavel::store {

namespace {

void deletePattern(void *pattern) { delete static_cast<re2::RE2 *>(pattern); }

void regexMatch(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    auto *compiled = static_cast<re2::RE2 *>(sqlite3_get_auxdata(context, 1));
    std::unique_ptr<re2::RE2> fresh;
    // Nothing is kept yet on the first call, or after SQLite dropped it. A NULL pattern compiles
    // as the empty text.
    if (!compiled) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[1]));
        fresh = query::compilePattern(text ? text : "", sqlite3_value_int(arguments[2]) != 0);
        if (!fresh) {
            sqlite3_result_error(context, "invalid search pattern", -1);
            return;
        }
        compiled = fresh.get();
    }
    // Text first, size second: sqlite3_value_text may convert the value, and the byte count must
    // be that of the converted text.
    const auto *value = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(arguments[0]));
    sqlite3_result_int(context, re2::RE2::PartialMatch(re2::StringPiece(value, size), *compiled) ? 1 : 0);
    // Handed to SQLite last: it keeps the pattern for the rest of the statement when the argument is
    // a bound parameter, and may free it at once otherwise.
    if (fresh)
        sqlite3_set_auxdata(context, 1, fresh.release(), deletePattern);
}

} // namespace

void registerRegexFunction(sqlite3 *db)
{
    // SQLITE_INNOCUOUS keeps the function usable from views and triggers while the connection has
    // trusted_schema off.
    const int code =
        sqlite3_create_function_v2(db, sql::regexFunctionName, 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, regexMatch, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        throw DatabaseError("registering the search function", code);
}

} // namespace curavel::store
