/*
 * Carries out inserts, updates and soft deletes on a camp's collections, for clients and for the
 * server itself. Client values pass through clientWrite and server values through serverWrite,
 * while a delete is an update that sets status to 0. Inside one transaction the references are
 * checked, the statement runs, the search index is refreshed, and audited then logs the change and
 * adds it to the connection's pendingWrites. Refusals go through notAcceptable, and the code after
 * such a call relies on it not returning.
 */
#include "store/sql_camp_store.h"

#include "sql/statements.h"
#include "store/audit_table.h"
#include "store/search_index.h"
#include "store/timestamps.h"
#include "store/write_rules.h"

#include <algorithm>

namespace curavel::store {

using schema::ClientWrite;
using schema::Collection;
using schema::collectionNamed;
using schema::collections;
using schema::Field;
using schema::fieldLabel;
using schema::findCollection;

namespace {

// Declared values and undeclared bookkeeping keys of a server write, checked.
struct ServerWrite
{
    Json values = Json::object();
    Json extra = Json::object();
};

// Sorts the keys of `document` into two groups: a declared field is converted by storedValue, and
// an undeclared plain name goes to `extra` with its value unchanged. One key that fits neither
// refuses the whole write.
ServerWrite serverWrite(const Collection &collection, const Json &document)
{
    if (!document.is_object())
        notAcceptable("A " + std::string(collection.name) + " document must be an object");
    ServerWrite write;
    for (const auto &item : document.items()) {
        const std::string &key = item.key();
        // The declared fields are tried first, so a key can never land in both groups. The name of
        // the extra column itself is refused as an undeclared key.
        if (const Field *field = collection.field(key))
            write.values[key] = storedValue(*field, item.value(), Writer::Server);
        else if (schema::isPlainName(key) && key != schema::extraColumn)
            write.extra[key] = item.value();
        else
            notAcceptable("The key " + quotedInput(key) + " cannot be stored in " + std::string(collection.name));
    }
    return write;
}

// Turns a broken unique index into the refusal it stands for, quoting the name `written` gave.
[[noreturn]] void duplicate(const Collection &collection, const DatabaseError &error, const Json &written)
{
    const std::string &columns = error.duplicateColumns;
    const std::string table(collection.name);
    if (columns == table + "._id")
        notAcceptable("A " + table + " record with this id already exists");
    // The error names columns as "Table.column" joined by ", ", so the same text is built for each
    // index and compared whole. For a table T with an index on a and b that is "T.a, T.b", and the
    // order of the columns counts.
    for (const auto &index : collection.indexes) {
        std::string named;
        for (const auto &column : index.columns)
            named += (named.empty() ? "" : ", ") + table + "." + std::string(column);
        if (!index.unique || named != columns)
            continue;
        std::string message(index.duplicateMessage);
        // Only the first "{}" is filled in, and a message without one is sent as it stands. A
        // quoted field missing from `written` shows as an empty string.
        if (const auto at = message.find("{}"); at != std::string::npos)
            message.replace(at, 2, quotedInput(written.value(std::string(index.quoting), "")));
        notAcceptable(message);
    }
    // A duplicate that matches no declared unique index has no message of its own, so it stays a
    // database error.
    throw error;
}

} // namespace

Json SqlCampStore::insertOne(const std::string &model, const Json &useData)
{
    const Collection &collection = collectionNamed(model);
    // One field that clients may set on insert is enough to open the collection for adding; which
    // of the sent fields are allowed is left to clientWrite.
    const bool insertable = std::any_of(collection.fields.begin(), collection.fields.end(), [](const Field &f) {
        return f.write == ClientWrite::Insert || f.write == ClientWrite::InsertAndUpdate;
    });
    if (!insertable)
        notAcceptable(std::string(collection.name) + " records cannot be added here");
    const Json values = clientWrite(collection, useData, true);
    const NewRecord record = newRecord(collection, values, Json::object());
    // Only the values the client sent are checked for references and logged; defaults filled in by
    // newRecord are stored but not listed in the audit entry.
    transaction([&] {
        insertRecord(collection, record, values);
        audited("insert", collection, record.id, values, Json::object());
    });
    return storedReply(collection, record.id);
}

Json SqlCampStore::updateOne(const std::string &model, const std::string &id, const Json &useData, bool isDelete)
{
    const Collection &collection = collectionNamed(model);
    Json values;
    if (isDelete) {
        if (!collection.clientSoftDelete)
            notAcceptable(std::string(collection.name) + " records cannot be deleted");
        // The order matters: indexing a const Json by a missing key is undefined, so contains
        // comes first. The integer test is needed because 0.0 compares equal to 0 and would
        // otherwise pass.
        if (!useData.is_object() || useData.size() != 1 || !useData.contains("status") ||
            !useData["status"].is_number_integer() || useData["status"] != 0)
            notAcceptable("A delete must send exactly {\"status\": 0}");
        values = {{"status", 0}};
    } else {
        values = clientWrite(collection, useData, false);
    }
    transaction([&] {
        // Counted inside the transaction, so that no other writer can start using the record
        // between the check and the update.
        if (isDelete)
            checkUnused(collection, id);
        // A delete skips the range check, so a stored record that fails it can still be deleted.
        updateRecord(collection, id, values, Json::object(), !isDelete);
        audited(isDelete ? "delete" : "update", collection, id, values, Json::object());
    });
    return storedReply(collection, id);
}

std::string SqlCampStore::insertRaw(const std::string &model, Json document)
{
    const Collection &collection = collectionNamed(model);
    const ServerWrite write = serverWrite(collection, document);
    // A missing _id is fine, since newRecord works from the record completed by withDefaults, but
    // an empty one is refused here.
    if (write.values.contains("_id") && write.values["_id"] == "")
        notAcceptable("A given _id must be a valid id");
    const NewRecord record = newRecord(collection, write.values, write.extra);
    transaction([&] {
        insertRecord(collection, record, write.values);
        audited("insert", collection, record.id, write.values, write.extra);
    });
    return record.id;
}

void SqlCampStore::updateRaw(const std::string &model, const std::string &id, const Json &set)
{
    const Collection &collection = collectionNamed(model);
    const ServerWrite write = serverWrite(collection, set);
    transaction([&] {
        updateRecord(collection, id, write.values, write.extra, true);
        audited("update", collection, id, write.values, write.extra);
    });
}

std::int64_t SqlCampStore::updateManyRaw(const std::string &model, const Json &where, const Json &set)
{
    const Collection &collection = collectionNamed(model);
    const auto filter = query::parseFilter(collection, where, query::Access::Server, limits_);
    const ServerWrite write = serverWrite(collection, set);
    std::int64_t changed = 0;
    transaction([&] {
        // One check covers all matched records, since they all receive the same values.
        checkReferences(collection, write.values);
        changed = update(collection, filter, write.values, write.extra);
        // The empty id tells audited that the records were matched by a filter. When nothing
        // matched, nothing is logged or announced.
        if (changed > 0)
            audited("updateMany", collection, "", write.values, write.extra, {{"count", changed}});
    });
    return changed;
}

std::string SqlCampStore::campLanguage()
{
    const Collection &camp = collectionNamed("BusinessInfo");
    const auto active = query::parseFilter(camp, {{"status", 1}}, query::Access::Server, limits_);
    const auto rows = select(camp, active, {{nullptr, false}}, 1, 0);
    // Without an active row, or when its language is not a string (null, for instance), the
    // default declared for the field is used.
    if (!rows.empty() && rows.front()["preferredLanguage"].is_string())
        return rows.front()["preferredLanguage"].get<std::string>();
    return std::string(camp.field("preferredLanguage")->defaultText);
}

// Every reference among `values` must name a stored record of its collection.
void SqlCampStore::checkReferences(const Collection &collection, const Json &values)
{
    for (const auto &item : values.items()) {
        const Field *field = collection.field(item.key());
        // An empty string or null means that no record is named, so it passes. A field's target
        // must be a declared collection, as the lookup below is dereferenced at once.
        if (!field || field->target.empty() || !item.value().is_string() || item.value() == "")
            continue;
        if (!byId(*findCollection(field->target), item.value().get<std::string>()))
            notAcceptable(fieldLabel(field->name) + " names no existing " + std::string(field->target));
    }
}

// Refuses to delete a record that active records still depend on (an access level its accounts
// use, a cabin account its prescribers sit in).
void SqlCampStore::checkUnused(const Collection &collection, const std::string &id)
{
    // The references are held by the other side, so the fields of all collections are searched for
    // those pointing at this one.
    for (const auto &user : collections())
        for (const auto &field : user.fields) {
            if (!field.keepsTargetActive || field.target != collection.name)
                continue;
            auto statement = prepare(sql::countActiveNaming(db().dialect(), user, field, id));
            statement.step();
            if (const auto users = statement.integer(0))
                notAcceptable("This " + fieldLabel(field.name) + " is still used by " + std::to_string(users) +
                              " active " + std::string(user.name) + " record" + (users > 1 ? "s" : ""));
        }
}

void SqlCampStore::audited(const std::string &change, const Collection &collection, const std::string &recordId,
                           const Json &values, const Json &extra, const Json &detail)
{
    audit::Entry entry{.who = audit::Scope::current(),
                       .change = change,
                       .collection = std::string(collection.name),
                       .recordId = recordId,
                       .detail = detail};
    // The record's id and its timestamps are bookkeeping, not fields anyone changed.
    for (const Json *keys : {&values, &extra})
        for (const auto &item : keys->items())
            if (item.key() != "_id" && item.key() != "createdAt" && item.key() != "updatedAt")
                entry.fields.push_back(item.key());
    // Several writes in one transaction add to the same entry, so these sets are merged and never
    // replaced.
    CollectionWrites &written = db().pendingWrites[entry.collection];
    // The exact word "insert" decides which set the fields join; "update", "updateMany" and
    // "delete" all count as updates.
    const bool inserted = change == "insert";
    (inserted ? written.insertedFields : written.fields).insert(entry.fields.begin(), entry.fields.end());
    if (recordId.empty())
        written.anyRecord = true;
    else
        written.ids.insert(recordId);
    written.inserted = written.inserted || inserted;
    // Must come last: the entry is moved away here, and its collection and fields are read above.
    appendAuditEntry(db(), std::move(entry));
}

void SqlCampStore::runWrite(const Collection &collection, Statement &statement, const Json &written)
{
    try {
        statement.run();
    } catch (const DatabaseError &error) {
        // Only a broken unique index is reworded. The bare throw below keeps the exact type of
        // other errors, such as DatabaseUnavailable.
        if (!error.duplicateColumns.empty())
            duplicate(collection, error, written);
        throw;
    }
}

SqlCampStore::NewRecord SqlCampStore::newRecord(const Collection &collection, const Json &values, const Json &extra)
{
    // Made before the write transaction, so that the writer's turn is not spent on it: the camp's
    // language is read on a snapshot of its own.
    return reading([&]() -> NewRecord {
        const auto now = std::chrono::system_clock::now();
        Json record = withDefaults(collection, values, now, [this] { return campLanguage(); });
        addNameKeys(collection, record);
        checkComplete(collection, record);
        checkRanges(collection, record);
        sql::Fragment insert = sql::insertStored(db().dialect(), collection, record, extra);
        // Braced values are evaluated from left to right, so the id is read before the record is
        // moved.
        return {record["_id"].get<std::string>(), std::move(record), std::move(insert)};
    });
}

void SqlCampStore::insertRecord(const Collection &collection, const NewRecord &record, const Json &values)
{
    checkReferences(collection, values);
    auto statement = prepare(record.insert);
    // The completed record is passed, not just the sent values, so a duplicate message can also
    // quote a field that was filled in.
    runWrite(collection, statement, record.record);
    db().searchIndex().refresh(db(), collection, {db().lastInsertId()});
}

void SqlCampStore::updateRecord(const Collection &collection, const std::string &id, const Json &values,
                                const Json &extra, bool checkRecord)
{
    auto stored = byId(collection, id);
    if (!stored)
        notAcceptable("No " + std::string(collection.name) + " record has this id");
    if (values.contains("_id") && values["_id"] != (*stored)["_id"])
        notAcceptable("The _id of a record cannot change");
    // The new values are laid over the stored record, so checkRanges sees it as it will stand,
    // including the fields this write leaves alone.
    if (checkRecord) {
        for (const auto &item : values.items())
            (*stored)[item.key()] = item.value();
        checkRanges(collection, *stored);
    }
    checkReferences(collection, values);
    update(collection, query::idEquals(collection, id), values, extra);
}

// `values` is a copy because the timestamp and name keys are added to it; the caller's own values,
// which are logged, stay as given.
std::int64_t SqlCampStore::update(const Collection &collection, const query::Filter &filter, Json values,
                                  const Json &extra)
{
    if (!values.contains("updatedAt"))
        values["updatedAt"] = isoTimestamp(std::chrono::system_clock::now());
    addNameKeys(collection, values);
    // Asked before the update, because the filter may match nothing afterwards: a write that sets
    // status to 0 where it is 1 empties its own filter.
    const auto searched = db().searchIndex().textChanges(db(), collection, filter, values);
    auto statement = prepare(sql::updateMatches(db().dialect(), collection, filter, values, extra));
    runWrite(collection, statement, values);
    // Read before the refresh, whose own statements could replace the count.
    const std::int64_t changed = db().changes();
    db().searchIndex().refresh(db(), collection, searched);
    return changed;
}

} // namespace curavel::store
