/*
 * Turns a JSON filter into a tree of Filter nodes and refuses what it does not accept. An object
 * goes through document(), which sends $and and $or to logical(), and from there back to itself,
 * and sends field names to fieldTests(); the leaves are made by test() and regex(). The caller's
 * access decides which fields and operators may be used, while nesting depth and the number of
 * conditions are bounded by the limits passed in.
 */
#include "query/filter.h"

#include "errors/refusal.h"
#include "query/postgres_pattern.h"
#include "query/search_pattern.h"

#include <optional>

namespace curavel::query {

namespace {

using schema::Field;
using schema::Kind;

// Bounds $and, $or and $in lists alike.
constexpr std::size_t maxListEntries = 64;

// Serves one filter only, because its count of conditions is never reset. It keeps references to
// the collection and the limits, so both must outlive it.
class Parser
{
public:
    Parser(const schema::Collection &collection, Access access, const QueryLimits &limits)
        : collection_(collection), access_(access), limits_(limits)
    {}

    // The keys of one object must all hold: {"a": 1, "b": 2} becomes an And of two tests. Depth
    // starts at 0 and grows with each $and or $or, so with a maximum of 2 a third nested list is
    // refused.
    Filter document(const Json &where, int depth)
    {
        if (!where.is_object())
            notAcceptable("A filter must be an object");
        if (depth > limits_.maxFilterDepth)
            notAcceptable("The filter nests too deep");
        std::vector<Filter> parts;
        for (const auto &item : where.items()) {
            const std::string &key = item.key();
            if (key == "$and" || key == "$or")
                parts.push_back(logical(key, item.value(), depth));
            else if (!key.empty() && key[0] == '$')
                notAcceptable("Unknown filter operator " + quotedInput(key));
            else
                parts.push_back(fieldTests(key, item.value()));
        }
        return combine(Filter::Type::And, std::move(parts));
    }

private:
    // No parts give a default Filter, the same as for a null filter, and a single part is returned
    // without a wrapper: an $or of one filter is that filter.
    static Filter combine(Filter::Type type, std::vector<Filter> parts)
    {
        if (parts.empty())
            return {};
        if (parts.size() == 1)
            return std::move(parts.front());
        Filter combined;
        combined.type = type;
        combined.children = std::move(parts);
        return combined;
    }

    Filter logical(const std::string &name, const Json &list, int depth)
    {
        // An empty list is refused here because combine() would turn it into the same result as no
        // filter at all.
        if (!list.is_array() || list.empty() || list.size() > maxListEntries)
            notAcceptable(name + " needs a list of 1 to " + std::to_string(maxListEntries) + " filters");
        std::vector<Filter> parts;
        for (const auto &entry : list)
            parts.push_back(document(entry, depth + 1));
        return combine(name == "$and" ? Filter::Type::And : Filter::Type::Or, std::move(parts));
    }

    // Looks up the field and stores it with its key in `condition`, which every test on that key
    // then copies. Secret fields are refused to clients but open to server code.
    const Field *resolve(const std::string &key, Condition &condition)
    {
        const Field *field = collection_.field(key);
        if (field && field->secret && access_ == Access::Client)
            notAcceptable("The field " + quotedInput(key) + " cannot be used in a filter");
        if (!field)
            notAcceptable("Unknown field " + quotedInput(key) + " in " + std::string(collection_.name));
        condition.field = field;
        condition.key = key;
        return field;
    }

    // A plain value means equality; an object holds operators that must all hold, so server code's
    // {"$gte": 5, "$lt": 10} becomes an And of two tests. A bare list goes to test(), which
    // refuses it.
    Filter fieldTests(const std::string &key, const Json &value)
    {
        Condition base;
        resolve(key, base);
        if (!value.is_object())
            return test(base, Operator::Equals, value);
        if (value.empty())
            notAcceptable("The filter on " + quotedInput(key) + " is an empty object");
        std::vector<Filter> parts;
        for (const auto &item : value.items()) {
            const std::string &op = item.key();
            if (op == "$ne")
                parts.push_back(test(base, Operator::NotEquals, item.value()));
            else if (op == "$exists")
                parts.push_back(test(base, Operator::Exists, item.value()));
            else if (op == "$in" && access_ == Access::Server)
                parts.push_back(inList(base, item.value()));
            else if (auto comparison = serverComparison(op); comparison && access_ == Access::Server)
                parts.push_back(test(base, *comparison, item.value()));
            else if (op == "$regex")
                parts.push_back(regex(base, item.value(), value.contains("$options") ? value["$options"] : Json()));
            else if (op != "$options")
                notAcceptable("Unknown filter operator " + quotedInput(op) + " on " + quotedInput(key));
        }
        // Only an object holding nothing but $options gets here without parts.
        if (parts.empty())
            notAcceptable("$options needs a $regex on " + quotedInput(key));
        return combine(Filter::Type::And, std::move(parts));
    }

    static std::optional<Operator> serverComparison(const std::string &op)
    {
        if (op == "$lt")
            return Operator::Less;
        if (op == "$lte")
            return Operator::LessOrEqual;
        if (op == "$gt")
            return Operator::Greater;
        if (op == "$gte")
            return Operator::GreaterOrEqual;
        return std::nullopt;
    }

    // Becomes an Or of equality tests, so each value is checked against the field's kind and
    // counts towards the limit: a list of three texts on a text field uses three conditions.
    Filter inList(const Condition &condition, const Json &values)
    {
        if (!values.is_array() || values.empty() || values.size() > maxListEntries)
            notAcceptable("$in on " + quotedInput(condition.key) + " needs a list of 1 to " +
                          std::to_string(maxListEntries) + " values");
        std::vector<Filter> parts;
        for (const auto &value : values)
            parts.push_back(test(condition, Operator::Equals, value));
        return combine(Filter::Type::Or, std::move(parts));
    }

    // Every test built by the parser passes through here, so the limit holds for the whole tree
    // and not per level. With a limit of 10 the tenth condition passes and the eleventh is
    // refused.
    Filter counted(Condition condition)
    {
        if (++conditions_ > limits_.maxFilterConditions)
            notAcceptable("The filter has too many conditions");
        Filter filter;
        filter.type = Filter::Type::Test;
        filter.test = std::move(condition);
        return filter;
    }

    // Checks the value against the field's kind before making the leaf. $exists comes first
    // because it takes true or false whatever the kind.
    Filter test(Condition condition, Operator op, const Json &value)
    {
        condition.op = op;
        condition.value = value;
        const std::string &key = condition.key;
        if (op == Operator::Exists) {
            if (!value.is_boolean())
                notAcceptable("$exists on " + quotedInput(key) + " needs true or false");
            return counted(std::move(condition));
        }
        if (value.is_object() || value.is_array())
            notAcceptable("The filter on " + quotedInput(key) + " needs a plain value");
        // Null skips the check by kind, so it can be compared even on fields whose kind the switch
        // refuses.
        if (value.is_null())
            return counted(std::move(condition));
        switch (condition.field->kind) {
        case Kind::Text:
        case Kind::Timestamp:
            if (!value.is_string())
                notAcceptable("The filter on " + quotedInput(key) + " needs a text");
            break;
        case Kind::Integer:
            // Any JSON number passes, including fractions such as 1.5.
            if (!value.is_number())
                notAcceptable("The filter on " + quotedInput(key) + " needs a number");
            break;
        case Kind::Boolean:
            if (!value.is_boolean())
                notAcceptable("The filter on " + quotedInput(key) + " needs true or false");
            break;
        case Kind::Reference:
        case Kind::Id:
            // An id of another kind can name no record: the filter simply matches nothing.
            if (!value.is_string()) {
                // Matching nothing would be the wrong answer for "not equal", since every record
                // differs from such a value, so this case is refused.
                if (op == Operator::NotEquals)
                    notAcceptable("The filter on " + quotedInput(key) + " needs an id");
                Filter nothing;
                nothing.type = Filter::Type::Nothing;
                return nothing;
            }
            break;
        default: notAcceptable("The field " + quotedInput(key) + " cannot be compared in a filter");
        }
        return counted(std::move(condition));
    }

    // Checks kind, pattern and options, then keeps the pattern as searchPattern() rewrote it, not
    // as it was sent.
    Filter regex(Condition condition, const Json &pattern, const Json &options)
    {
        const std::string &key = condition.key;
        const Kind kind = condition.field->kind;
        if (kind != Kind::Text && kind != Kind::Timestamp && kind != Kind::Reference && kind != Kind::Id)
            notAcceptable("Text search works on text fields only, not on " + quotedInput(key));
        if (!pattern.is_string())
            notAcceptable("The search on " + quotedInput(key) + " needs a text");
        // Missing options arrive as null and, like "", leave the search case-sensitive.
        if (!options.is_null() && !(options.is_string() && (options == "i" || options == "")))
            notAcceptable("The only search option is \"i\"");
        const auto &text = pattern.get_ref<const std::string &>();
        // Counts bytes, not characters, and comes before the pattern is translated.
        if (text.size() > maxPatternLength)
            notAcceptable("Search Text Too Long");
        condition.op = Operator::Regex;
        condition.caseInsensitive = options == "i";
        const auto written = searchPattern(text, condition.caseInsensitive);
        // One language on every engine: what PostgreSQL cannot read alike is refused on SQLite too.
        if (!written || !postgresPattern(*written))
            notAcceptable("Invalid Search Text");
        condition.value = *written;
        // Only searchable fields get an index text, and it stays empty when the pattern yields
        // none.
        if (collection_.isSearchable(key))
            condition.indexText = indexableText(*written, condition.caseInsensitive).value_or("");
        return counted(std::move(condition));
    }

    const schema::Collection &collection_;
    Access access_;
    const QueryLimits &limits_;
    // Shared by all levels of the recursion.
    int conditions_ = 0;
};

} // namespace

Filter parseFilter(const schema::Collection &collection, const Json &where, Access access, const QueryLimits &limits)
{
    if (where.is_null())
        return {};
    return Parser(collection, access, limits).document(where, 0);
}

// Built without the parser, so neither the limits nor the access rules apply; the operator stays
// at the default of its type.
Filter idEquals(const schema::Collection &collection, const std::string &id)
{
    Filter filter;
    filter.type = Filter::Type::Test;
    filter.test.field = collection.field("_id");
    filter.test.key = "_id";
    filter.test.value = id;
    return filter;
}

} // namespace curavel::query
