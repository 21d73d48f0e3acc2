/*
 * Translates a filter tree into a SQL condition with placeholders and the list of values to bind
 * to them. compileFilter starts an empty fragment, and compile walks the tree recursively,
 * appending text and values to that one fragment. Values must be pushed in the order their
 * placeholders appear in the text, because binding goes by position.
 */
#include "query/sql_filter.h"

#include "query/regex_function.h"
#include "store/record_codec.h"
#include "store/schema.h"

namespace curavel::query {

namespace {

// The SQL expression of the tested field; keys beyond the declared fields are read from the extra
// JSON column by a bound path.
std::string column(const Condition &condition, SqlFragment &out)
{
    if (condition.field)
        return store::sqlName(condition.field->name);
    out.params.emplace_back("$.\"" + condition.key + "\"");
    return std::string("json_extract(") + store::extraColumn + ", ?)";
}

// A declared field guides the conversion of its value; an undeclared key has only the JSON value
// to go by.
store::SqlValue bound(const Condition &condition)
{
    return condition.field ? store::toSql(*condition.field, condition.value) : store::toSql(condition.value);
}

void compile(const Filter &filter, SqlFragment &out)
{
    switch (filter.type) {
    case Filter::Type::All:
        out.sql += "1";
        return;
    case Filter::Type::Nothing:
        out.sql += "0";
        return;
    case Filter::Type::And:
    case Filter::Type::Or: {
        // The brackets keep an OR group whole inside an AND, as in (a AND (b OR c)).
        out.sql += "(";
        bool first = true;
        for (const auto &child : filter.children) {
            if (!first)
                out.sql += filter.type == Filter::Type::And ? " AND " : " OR ";
            first = false;
            compile(child, out);
        }
        out.sql += ")";
        return;
    }
    case Filter::Type::Test:
        break;
    }
    const Condition &test = filter.test;
    // column may push a path, so it must run before the value is pushed: an undeclared key gives
    // json_extract(..., ?) = ? with the path first and the value second.
    const std::string field = column(test, out);
    switch (test.op) {
    case Operator::Equals:
        // In SQL a comparison with = NULL is never true, so null needs IS NULL.
        if (test.value.is_null()) {
            out.sql += field + " IS NULL";
        } else {
            out.sql += field + " = ?";
            out.params.push_back(bound(test));
        }
        break;
    case Operator::NotEquals:
        // "IS NOT" also holds where the field is empty, as a missing field differs from any value.
        if (test.value.is_null()) {
            out.sql += field + " IS NOT NULL";
        } else {
            out.sql += field + " IS NOT ?";
            out.params.push_back(bound(test));
        }
        break;
    case Operator::Less:
    case Operator::LessOrEqual:
    case Operator::Greater:
    case Operator::GreaterOrEqual: {
        static const char *const signs[] = {" < ?", " <= ?", " > ?", " >= ?"};
        // The index relies on the four operators being declared in the order of signs: Greater
        // minus Less must be 2 to pick the third sign.
        out.sql += field + signs[static_cast<int>(test.op) - static_cast<int>(Operator::Less)];
        out.params.push_back(bound(test));
        break;
    }
    case Operator::Exists:
        out.sql += field + (test.value.get<bool>() ? " IS NOT NULL" : " IS NULL");
        break;
    case Operator::Regex:
        out.sql += std::string(regexFunctionName) + "(" + field + ", ?, ?)";
        out.params.emplace_back(test.value.get<std::string>());
        out.params.emplace_back(std::int64_t{test.caseInsensitive ? 1 : 0});
        break;
    }
}

} // namespace

SqlFragment compileFilter(const Filter &filter)
{
    SqlFragment out;
    compile(filter, out);
    return out;
}

} // namespace curavel::query
