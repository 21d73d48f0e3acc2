#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace curavel::schema {

// How a field is stored and how it travels.
enum class Kind {
    Text,      // JSON string
    Integer,   // JSON integer
    Boolean,   // JSON true/false (stored as 0/1)
    Timestamp, // ISO-8601 UTC text with milliseconds, e.g. "2024-03-05T10:19:12.000Z"
    Reference, // the _id of a record of `target`, embedded whole in replies
    Id,        // the _id of a record of `target`, kept as text in replies ("" when none)
    Map,       // JSON object
    List,      // JSON array
    Any,       // any JSON value
    Password,  // given in clear, stored as an argon2id hash
};

// How a hidden key folds the text it is the key of (schema/name_key.h).
enum class KeyForm {
    Name,  // a user or level name: nameKey
    Match, // a patient's name or contact number, as a reception desk compares them: matchKey
};

// What a client may do with a field through the generic insert and update.
enum class ClientWrite { Never, Insert, Update, InsertAndUpdate };

// Value a field takes on insert when it is not given.
enum class Default {
    Zero,         // the kind's empty value: "", 0, false, 1970-01-01T00:00:00.000Z, null, {}, []
    Null,         // null: optional fields, and hidden bookkeeping absent until an operation sets it
    One,          // 1 (status)
    NewId,        // a fresh object id (_id)
    Now,          // the write's time (createdAt, updatedAt)
    Text,         // `defaultText`
    CampLanguage, // the camp's BusinessInfo.preferredLanguage
    Restricted,   // a new access level's map: only "home" allowed, no activity, no notification
};

// Keys and value kinds of a map field the client writes whole.
struct MapEntry
{
    std::string_view key;
    Kind kind;                                  // Boolean or Integer
    std::span<const std::int64_t> allowed = {}; // Integer: the accepted values
};

struct Field
{
    std::string_view name;
    Kind kind = Kind::Text;
    std::string_view target = {}; // Reference / Id: the collection named
    ClientWrite write = ClientWrite::Never;
    Default fallback = Default::Zero;
    std::string_view defaultText = {};
    bool hidden = false;            // server bookkeeping: filterable, never in replies
    bool secret = false;            // never filtered, sorted or shown through the generic interface
    bool requiredOnInsert = false;  // a client insert must give a non-empty value
    bool keepsTargetActive = false; // Reference: the target cannot be deleted while an active record names it
    std::span<const std::string_view> choices = {}; // Text: the accepted values of client writes
    std::int64_t minimum = 0;                       // Integer: range of client writes
    std::int64_t maximum = 999'999'999'999;
    std::string_view forbidden = {};           // Text: characters refused in client writes
    std::span<const MapEntry> mapEntries = {}; // Map: the accepted keys of client writes
    // Hidden text: the key (schema/name_key.h) of the field named here, in the form `keyForm`, set
    // by the store on every write of that field (null for an empty name), so that an index can
    // compare names as people do.
    std::string_view keyOf = {};
    KeyForm keyForm = KeyForm::Name;

    bool nullable() const { return fallback == Default::Null; }
    // Fields whose values are JSON texts in the database.
    bool storedAsJson() const { return kind == Kind::Map || kind == Kind::List || kind == Kind::Any; }
};

// An index of a collection's table. `where` makes it partial; `unique` turns duplicates into a
// refusal with `duplicateMessage`, where "{}" stands for the written value of the field `quoting`.
struct Index
{
    std::vector<std::string_view> columns;
    bool unique = false;
    std::string_view where = {};
    std::string_view duplicateMessage = {};
    std::string_view quoting = {};
};

struct Collection
{
    std::string_view name;
    std::vector<Field> fields;                    // in the order of the record's keys in replies
    std::vector<std::string_view> formFlags = {}; // keys clients send with writes that are not data
    bool clientSoftDelete = false;
    // Pairs (from, to) whose values must not be inverted after a client write.
    std::vector<std::pair<std::string_view, std::string_view>> ranges = {};
    std::vector<Index> indexes = {};
    // Text fields held in the collection's search index: regex searches on them for a plain text
    // read only the records the index names instead of every record.
    std::vector<std::string_view> searchable = {};

    const Field *field(std::string_view key) const;
    bool isSearchable(std::string_view key) const;
};

// The 13 collections of a camp.
const std::vector<Collection> &collections();
// The collection named `name`, or null.
const Collection *findCollection(std::string_view name);
// The collection named `name`; refuses (406) an unknown name.
const Collection &collectionNamed(std::string_view name);

// The name of the JSON column holding keys the server stores beyond the declared fields.
inline constexpr std::string_view extraColumn = "_extra";

// True for names made of letters, digits and "_" that do not start with a digit (at most 64): the
// only keys that may become column names or JSON keys of stored records.
bool isPlainName(std::string_view name);

// A collection's names in a message for people ("Patient", "AdminStaff", ...).
std::string collectionNames();
// "distanceCategory" -> "Distance Category": field names as people read them in messages.
std::string fieldLabel(std::string_view name);

} // namespace curavel::schema
