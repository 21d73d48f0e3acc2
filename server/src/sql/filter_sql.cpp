/*
 * Writes a filter tree as an SQL condition and sort keys as an ORDER BY list, binding compared
 * values instead of placing them in the text. appendFilter and appendTests call each other down
 * the tree, so a part narrowed by the search index can sit at any depth. Text and values are
 * appended together, left to right, which keeps placeholders and parameters in step.
 */
#include "sql/filter_sql.h"

#include "query/search_parts.h"

namespace curavel::sql {

namespace {

using query::Condition;
using query::Filter;
using query::Operator;

void appendColumn(Fragment &out, const Condition &condition) { out.name(condition.field->name); }

Value bound(const Condition &condition) { return toSql(*condition.field, condition.value); }

void appendTest(Fragment &out, const Condition &test)
{
    // Handled before the column is written, because the dialect decides where the column goes, for
    // instance inside a function call.
    if (test.op == Operator::Regex) {
        out.dialect->appendRegexMatch(
            out, [&] { appendColumn(out, test); }, test.value.get<std::string>(), test.caseInsensitive);
        return;
    }
    appendColumn(out, test);
    switch (test.op) {
    case Operator::Equals:
        // In SQL "= NULL" is never true, so null needs its own test.
        if (test.value.is_null()) {
            out << " IS NULL";
        } else {
            out << " = ";
            out.bind(bound(test));
        }
        return;
    case Operator::NotEquals:
        // Also holds where the field is empty, as a missing field differs from any value.
        if (test.value.is_null()) {
            out << " IS NOT NULL";
        } else {
            out << " IS DISTINCT FROM ";
            out.bind(bound(test));
        }
        return;
    case Operator::Less:
    case Operator::LessOrEqual:
    case Operator::Greater:
    case Operator::GreaterOrEqual: {
        // Indexed by distance from Less, so the enum must keep these four adjacent in this order:
        // GreaterOrEqual, three past Less, picks " >= ".
        static const char *const signs[] = {" < ", " <= ", " > ", " >= "};
        out << signs[static_cast<int>(test.op) - static_cast<int>(Operator::Less)];
        out.bind(bound(test));
        return;
    }
    case Operator::Exists: out << (test.value.get<bool>() ? " IS NOT NULL" : " IS NULL"); return;
    case Operator::Regex: return;
    }
}

} // namespace

std::vector<SearchTerm> searchTerms(const Filter &part)
{
    std::vector<SearchTerm> terms;
    // Terms hold views, so the texts behind them must outlive the returned list.
    for (const Condition *test : query::searchTests(part))
        terms.push_back({test->key, test->indexText});
    return terms;
}

namespace {

// The condition of `filter` itself, without the narrowing of a search part.
void appendTests(Fragment &out, const Filter &filter)
{
    switch (filter.type) {
    case Filter::Type::All: out << "TRUE"; return;
    case Filter::Type::Nothing: out << "FALSE"; return;
    case Filter::Type::And:
    case Filter::Type::Or: {
        // The parentheses keep an OR whole inside an AND, as in (a AND (b OR c)).
        out << "(";
        bool first = true;
        for (const auto &child : filter.children) {
            if (!first)
                out << (filter.type == Filter::Type::And ? " AND " : " OR ");
            first = false;
            // Goes through appendFilter so that a child with its own narrowing gets it.
            appendFilter(out, child);
        }
        out << ")";
        return;
    }
    case Filter::Type::Test: appendTest(out, filter.test); return;
    }
}

} // namespace

void appendFilter(Fragment &out, const Filter &filter)
{
    if (!filter.narrowedBy) {
        appendTests(out, filter);
        return;
    }
    // The index's candidates are a superset: each is still tested in full.
    out << "(seq IN (";
    out.dialect->appendSearchCandidates(out, filter.narrowedBy->name, searchTerms(filter));
    out << ") AND ";
    // appendFilter here would meet the same narrowedBy again and recurse without end.
    appendTests(out, filter);
    out << ")";
}

void appendOrder(Fragment &out, const std::vector<query::SortKey> &keys)
{
    bool first = true;
    for (const auto &key : keys) {
        out << (first ? "" : ", ");
        first = false;
        if (key.field)
            out.name(key.field->name);
        else
            out << "seq";
        out << (key.descending ? " DESC" : " ASC");
        // seq is unique, so later keys could not change the order and no tie is left to break.
        if (!key.field)
            return;
    }
    out << ", seq ASC";
}

} // namespace curavel::sql
