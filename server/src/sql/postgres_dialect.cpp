#include "sql/postgres_dialect.h"

#include "sql/fragment.h"

namespace curavel::sql {

namespace {

// "%text%" with the wildcards and the escape character of the text escaped.
std::string likePattern(std::string_view text)
{
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

class PostgresDialect final : public Dialect
{
public:
    std::string placeholder(std::size_t number) const override { return "$" + std::to_string(number); }

    void appendRegexMatch(Fragment &out, const std::function<void()> &appendValue, const std::string &pattern,
                          bool caseInsensitive) const override
    {
        appendValue();
        out << (caseInsensitive ? " ~* " : " ~ ");
        out.bind(pattern);
    }

    // ILIKE, which trigram indexes (pg_trgm) serve.
    void appendSearchCandidates(Fragment &out, std::string_view table,
                                const std::vector<SearchTerm> &terms) const override
    {
        out << "SELECT seq FROM ";
        out.name(table) << " WHERE (";
        bool first = true;
        for (const auto &term : terms) {
            out << (first ? "" : " OR ");
            first = false;
            out.name(term.field) << " ILIKE ";
            out.bind(likePattern(term.text));
        }
        out << ")";
    }

    void appendSource(Fragment &out, std::string_view table, bool) const override { out.name(table); }

    void appendJsonValue(Fragment &out, std::string_view column, const std::string &key) const override
    {
        out << "(" << column << " ->> ";
        out.bind(key) << ")";
    }

    void appendJsonWith(Fragment &out, std::string_view column, const Json &keys) const override
    {
        out << column << " || jsonb_build_object(";
        bool first = true;
        for (const auto &item : keys.items()) {
            out << (first ? "" : ", ");
            first = false;
            out.bind(item.key()) << ", ";
            out.bind(item.value().dump()) << "::jsonb";
        }
        out << ")";
    }

    std::string_view columnType(schema::Kind kind) const override
    {
        switch (kind) {
        case schema::Kind::Integer: return "BIGINT";
        case schema::Kind::Boolean: return "SMALLINT"; // bound as 0/1, as in every engine
        case schema::Kind::Map:
        case schema::Kind::List:
        case schema::Kind::Any: return "JSONB";
        default: return "TEXT";
        }
    }

    std::string_view sequenceColumn() const override { return "seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"; }
};

} // namespace

const Dialect &postgresDialect()
{
    static const PostgresDialect dialect;
    return dialect;
}

} // namespace curavel::sql
