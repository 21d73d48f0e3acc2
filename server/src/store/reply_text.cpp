/*
 * Builds a record's reply text from a statement's row, appending field by field to the caller's
 * string. Plain values are written directly, while secrets, stored JSON and unusual strings pass
 * through replyDump; references come from a cache that lasts as long as the ReplyText.
 */
#include "store/reply_text.h"

namespace curavel::store {

using schema::Collection;
using schema::findCollection;
using schema::Kind;

namespace {

// A JSON string as replyDump writes it. Printable ASCII without quotes or backslashes is copied;
// anything else goes through the dump itself, which escapes and replaces as replies always have.
void appendString(std::string &out, std::string_view text)
{
    // Bytes of multi-byte UTF-8 characters are caught whether char is signed (negative, so below
    // 0x20) or unsigned (above 0x7E).
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
            out += replyDump(Json(std::string(text)));
            return;
        }
    out += '"';
    out += text;
    out += '"';
}

} // namespace

std::string replyDump(const Json &value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

void ReplyText::appendRecord(std::string &out, const Collection &collection, const Statement &row)
{
    out += '{';
    bool first = true;
    int column = 0;
    for (const auto &field : collection.fields) {
        // Counted for hidden fields too, since they hold a column: with the second of three fields
        // hidden, the third still reads column 2.
        const int at = column++;
        if (field.hidden)
            continue;
        if (!first)
            out += ',';
        first = false;
        appendString(out, field.name);
        out += ':';
        // Tested before the null case, so the reply does not show whether the column is empty.
        if (field.secret)
            out += replyDump(secretBlank(field));
        else if (row.isNull(at))
            out += "null";
        else if (field.kind == Kind::Integer)
            out += std::to_string(row.integer(at));
        else if (field.kind == Kind::Boolean)
            out += row.integer(at) != 0 ? "true" : "false";
        else if (field.storedAsJson())
            out += replyDump(Json::parse(row.textView(at)));
        else if (field.kind == Kind::Reference)
            out += embedded(*findCollection(field.target), std::string(row.textView(at)));
        else
            appendString(out, row.textView(at));
    }
    out += '}';
}

const std::string &ReplyText::embedded(const Collection &target, const std::string &id)
{
    // The collection is part of the key, so equal ids in two collections stay apart.
    const auto key = std::make_pair(target.name, id);
    if (auto found = cache_.find(key); found != cache_.end())
        return found->second;
    return cache_.emplace(key, replyDump(populator_.embedded(target, id))).first->second;
}

} // namespace curavel::store
