/*
 * Turns the values sent for a record's fields into the values that are stored, and refuses those
 * that do not fit the schema. clientWrite checks the keys of a client's object and passes each
 * value on to storedValue, which picks the helper for the field's kind. withDefaults fills a new
 * record from such values, while addNameKeys, checkComplete and checkRanges work on the resulting
 * object. A refusal goes through notAcceptable, which must not return: integerValue and
 * timestampValue end with it and have no value to give back.
 */
#include "store/write_rules.h"

#include "crypto/password.h"
#include "schema/name_key.h"
#include "store/object_id.h"
#include "store/timestamps.h"

#include <algorithm>
#include <cmath>

namespace curavel::store {

using schema::ClientWrite;
using schema::Collection;
using schema::Default;
using schema::Field;
using schema::fieldLabel;
using schema::Kind;
using schema::MapEntry;

namespace {

// Longest text a client may store in one field (notes and visit details included).
constexpr std::size_t maxTextLength = 10000;
constexpr std::size_t minPasswordLength = 3;
constexpr std::size_t maxPasswordLength = 128;

std::string label(const Field &field) { return fieldLabel(field.name); }

std::int64_t integerValue(const Field &field, const Json &value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_float()) {
        // A whole float is taken, so 125.0 gives 125 and 12.5 is refused. Below 1e15 a double
        // still holds whole numbers exactly, and the cast cannot overflow.
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return static_cast<std::int64_t>(number);
    }
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        // At most 15 digits fit easily in 64 bits, so stoll cannot overflow. A sign, a space or a
        // point fails the digit test: "007" gives 7, while "-5" and "1.0" are refused.
        if (!text.empty() && text.size() <= 15 &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::stoll(text);
    }
    notAcceptable(label(field) + " must be a whole number");
}

Json mapValue(const Field &field, const Json &value, Writer writer)
{
    if (!value.is_object())
        notAcceptable(label(field) + " must be an object");
    if (writer == Writer::Server)
        return value;
    for (const auto &item : value.items()) {
        const auto entry = std::find_if(field.mapEntries.begin(), field.mapEntries.end(),
                                        [&](const MapEntry &candidate) { return candidate.key == item.key(); });
        if (entry == field.mapEntries.end())
            notAcceptable(label(field) + " has no key " + quotedInput(item.key()));
        const Json &flag = item.value();
        // A boolean entry takes true or false but not 1 or 0. An entry of another kind takes just
        // the integers in its allowed list, so with 0, 1 and 2 allowed, 3 and "1" are refused.
        const bool fits = entry->kind == Kind::Boolean ? flag.is_boolean()
                                                       : flag.is_number_integer() &&
                std::find(entry->allowed.begin(), entry->allowed.end(), flag.get<std::int64_t>()) !=
                    entry->allowed.end();
        if (!fits)
            notAcceptable(label(field) + ": " + quotedInput(item.key()) + " has a value it cannot take");
    }
    return value;
}

Json passwordValue(const Field &field, const Json &value, Writer writer)
{
    if (!value.is_string())
        notAcceptable(label(field) + " must be a text");
    const auto &clear = value.get_ref<const std::string &>();
    if (writer == Writer::Client && (clear.size() < minPasswordLength || clear.size() > maxPasswordLength))
        notAcceptable("The password must have " + std::to_string(minPasswordLength) + " to " +
                      std::to_string(maxPasswordLength) + " characters");
    // Reached with an empty text only for the server, because a client's empty password is already
    // below the minimum length. It is stored as an empty text rather than as the hash of one.
    return clear.empty() ? std::string() : crypto::hashPassword(clear);
}

Json textValue(const Field &field, const Json &value, Writer writer)
{
    if (!value.is_string())
        notAcceptable(label(field) + " must be a text");
    const auto &text = value.get_ref<const std::string &>();
    if (writer == Writer::Server)
        return value;
    if (text.size() > maxTextLength)
        notAcceptable(label(field) + " is too long");
    if (!field.choices.empty() && std::find(field.choices.begin(), field.choices.end(), text) == field.choices.end())
        notAcceptable(label(field) + " cannot be " + quotedInput(text));
    // The forbidden text is a set of single characters, not a phrase: one occurrence of one of
    // them is enough to refuse.
    if (!field.forbidden.empty() && text.find_first_of(field.forbidden) != std::string::npos)
        notAcceptable(label(field) + " must not contain \"" + std::string(field.forbidden) + "\"");
    return value;
}

Json idValue(const Field &field, const Json &value)
{
    if (!value.is_string())
        notAcceptable(label(field) + " must be an id");
    std::string id = value.get<std::string>();
    // An empty id means that nothing is chosen. It becomes null where the field allows null, is
    // refused for a reference that does not, and stays an empty text for a field of kind Id.
    if (id.empty()) {
        if (field.nullable())
            return nullptr;
        if (field.kind == Kind::Reference) // an embedded record cannot be left out
            notAcceptable(label(field) + " Required");
        return id;
    }
    if (!isObjectId(id))
        notAcceptable(label(field) + " is not a valid id");
    // Gives an id one stored spelling, so that the same id sent in capitals still matches as plain
    // text.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
    return id;
}

Json timestampValue(const Field &field, const Json &value)
{
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        if (auto day = dayToTimestamp(text))
            return *day;
        if (isIsoTimestamp(text))
            return text;
    }
    notAcceptable(label(field) + " must be a date as yyyy-MM-dd");
}

} // namespace

Json storedValue(const Field &field, const Json &value, Writer writer)
{
    // Null is settled before the switch, so the helpers need no null case, and even a field of
    // kind Any refuses null unless it is nullable.
    if (value.is_null()) {
        if (field.nullable())
            return nullptr;
        notAcceptable(label(field) + " Required");
    }
    switch (field.kind) {
    case Kind::Text: return textValue(field, value, writer);
    case Kind::Integer: {
        const std::int64_t number = integerValue(field, value);
        if (writer == Writer::Client && (number < field.minimum || number > field.maximum))
            notAcceptable(label(field) + " must be from " + std::to_string(field.minimum) + " to " +
                          std::to_string(field.maximum));
        return number;
    }
    case Kind::Boolean:
        if (!value.is_boolean())
            notAcceptable(label(field) + " must be true or false");
        return value;
    case Kind::Timestamp: return timestampValue(field, value);
    case Kind::Reference:
    case Kind::Id: return idValue(field, value);
    case Kind::Map: return mapValue(field, value, writer);
    case Kind::List:
        // A client may send [] to clear a list, but a list with content, such as [1], is refused;
        // the server may store any array.
        if (!value.is_array() || (writer == Writer::Client && !value.empty()))
            notAcceptable(label(field) + (writer == Writer::Client ? " can only be emptied" : " must be a list"));
        return value;
    case Kind::Any: return value;
    case Kind::Password: return passwordValue(field, value, writer);
    }
    return value;
}

Json clientWrite(const Collection &collection, const Json &useData, bool insert)
{
    if (!useData.is_object())
        notAcceptable("useData must be an object");
    const ClientWrite allowed = insert ? ClientWrite::Insert : ClientWrite::Update;
    Json values = Json::object();
    for (const auto &item : useData.items()) {
        const std::string &key = item.key();
        // Dropped before the field lookup, which would refuse a flag that is not a declared field.
        if (std::find(collection.formFlags.begin(), collection.formFlags.end(), key) != collection.formFlags.end())
            continue;
        const Field *field = collection.field(key);
        if (!field)
            notAcceptable("Unknown field " + quotedInput(key) + " for " + std::string(collection.name));
        if (field->write != allowed && field->write != ClientWrite::InsertAndUpdate)
            notAcceptable(label(*field) + " cannot be " + (insert ? "set when adding " : "changed in ") +
                          std::string(collection.name) + (field->name == "status" ? " (delete instead)" : ""));
        // This must come before storedValue, which would refuse an empty client password as too
        // short.
        if (field->kind == Kind::Password && !insert && item.value() == "")
            continue;
        values[key] = storedValue(*field, item.value(), Writer::Client);
    }
    for (const auto &field : collection.fields) {
        if (!field.requiredOnInsert)
            continue;
        const std::string key(field.name);
        // The contains test comes first because operator[] on a non-const object would add the
        // missing key as null.
        const bool missing = !values.contains(key) || values[key].is_null() || values[key] == "";
        // An insert must bring the field. An update may leave it out but not blank it: for a
        // required "name", an update without the key passes, and one that sends null or "" is
        // refused.
        if (missing && (insert || values.contains(key)))
            notAcceptable(label(field) + " Required");
    }
    return values;
}

Json withDefaults(const Collection &collection, const Json &given, std::chrono::system_clock::time_point now,
                  const std::function<std::string()> &campLanguage)
{
    Json record = Json::object();
    // The loop runs over the declared fields, so a key in the given values that the collection
    // does not declare is left out of the record.
    for (const auto &field : collection.fields) {
        const std::string key(field.name);
        // An explicit null counts as given and is kept, with no default put in its place.
        if (given.contains(key)) {
            record[key] = given[key];
            continue;
        }
        switch (field.fallback) {
        case Default::Null: record[key] = nullptr; break;
        case Default::One: record[key] = 1; break;
        case Default::NewId: record[key] = newObjectId(now); break;
        case Default::Now: record[key] = isoTimestamp(now); break;
        case Default::Text: record[key] = std::string(field.defaultText); break;
        case Default::CampLanguage: record[key] = campLanguage(); break;
        // Starts with the least rights: just the boolean key "home" is true, other booleans are
        // false and the remaining entries are 0.
        case Default::Restricted: {
            Json controls = Json::object();
            for (const auto &entry : field.mapEntries)
                controls[std::string(entry.key)] = entry.kind == Kind::Boolean ? Json(entry.key == "home") : Json(0);
            record[key] = controls;
            break;
        }
        case Default::Zero:
            switch (field.kind) {
            case Kind::Integer: record[key] = 0; break;
            case Kind::Boolean: record[key] = false; break;
            case Kind::Timestamp: record[key] = epochTimestamp; break;
            // A required reference left out of the given values ends up null here, which
            // checkComplete can then refuse.
            case Kind::Reference:
            case Kind::Any: record[key] = nullptr; break;
            case Kind::Map: record[key] = Json::object(); break;
            case Kind::List: record[key] = Json::array(); break;
            default: record[key] = "";
            }
            break;
        }
    }
    return record;
}

// The key is derived from the name in the same object, so values without that name, as in an
// update of other fields, get no key written.
void addNameKeys(const Collection &collection, Json &values)
{
    for (const auto &field : collection.fields) {
        if (field.keyOf.empty())
            continue;
        const auto name = values.find(std::string(field.keyOf));
        if (name == values.end() || !name->is_string())
            continue;
        const std::string key = schema::keyIn(field.keyForm, name->get_ref<const std::string &>());
        values[std::string(field.name)] = key.empty() ? Json() : Json(key);
    }
}

// Meant for a whole record: a reference missing from it is read as null and refused too, so a
// partial update would fail here.
void checkComplete(const Collection &collection, const Json &record)
{
    for (const auto &field : collection.fields)
        if (field.kind == Kind::Reference && !field.nullable() &&
            record.value(std::string(field.name), Json()).is_null())
            notAcceptable(label(field) + " Required");
}

void checkRanges(const Collection &collection, const Json &record)
{
    // A bound that is null or absent counts as open, so a change to one bound is only tested if
    // the object also holds the other. Equal bounds pass: 5 to 5 is accepted, 6 to 5 is refused.
    for (const auto &[from, to] : collection.ranges) {
        const Json low = record.value(std::string(from), Json());
        const Json high = record.value(std::string(to), Json());
        if (low.is_number() && high.is_number() && low > high)
            notAcceptable(fieldLabel(from) + " must not be more than " + fieldLabel(to));
    }
}

} // namespace curavel::store
