#include "store/camp_store.h"

#include "query/query_document.h"
#include "query/sql_filter.h"
#include "store/not_acceptable.h"
#include "store/object_id.h"
#include "store/population.h"
#include "store/record_codec.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/timestamps.h"
#include "store/write_rules.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace curavel::store {

namespace {

using query::Access;

std::atomic<std::uint64_t> nextStoreSerial{1};

// Declared values and undeclared bookkeeping keys of a server write, checked.
struct ServerWrite
{
    Json values = Json::object();
    Json extra = Json::object();
};

ServerWrite serverWrite(const Collection &collection, const Json &document)
{
    if (!document.is_object())
        notAcceptable("A " + std::string(collection.name) + " document must be an object");
    ServerWrite write;
    for (const auto &item : document.items()) {
        const std::string &key = item.key();
        if (const Field *field = collection.field(key))
            write.values[key] = storedValue(*field, item.value(), Writer::Server);
        else if (isPlainName(key) && key != extraColumn)
            write.extra[key] = item.value();
        else
            notAcceptable("The key " + quotedInput(key) + " cannot be stored in " + std::string(collection.name));
    }
    return write;
}

query::Filter idFilter(const Collection &collection, const std::string &id)
{
    query::Filter filter;
    filter.type = query::Filter::Type::Test;
    filter.test.field = collection.field("_id");
    filter.test.key = "_id";
    filter.test.value = id;
    return filter;
}

class SqliteCampStore final : public CampStore
{
public:
    SqliteCampStore(std::filesystem::path file, const query::QueryLimits &limits)
        : file_(std::move(file)), limits_(limits)
    {
        migrate(db());
    }

    ~SqliteCampStore() override = default;

    Json getAll(const Json &document) override
    {
        const auto query = query::parseFind(document, limits_);
        const auto paging = query::parsePaging(document, limits_);
        return reading([&] {
            auto rows = select(*query.collection, query.filter, query.sort, paging.size + 1, paging.offset());
            const bool more = static_cast<std::int64_t>(rows.size()) > paging.size;
            if (more)
                rows.pop_back();
            Json page = Json::object();
            page["docs"] = replies(*query.collection, rows);
            page["hasNextPage"] = more;
            if (more)
                page["nextPage"] = paging.page + 1;
            return page;
        });
    }

    Json getOne(const Json &document) override
    {
        const auto query = query::parseFind(document, limits_);
        return reading([&]() -> Json {
            const auto rows = select(*query.collection, query.filter, query.sort, 1, 0);
            if (rows.empty())
                return nullptr;
            return populator().reply(*query.collection, rows.front());
        });
    }

    Json getMultipleAll(const Json &subQueries) override
    {
        if (!subQueries.is_array() || subQueries.empty() || subQueries.size() > limits_.maxSubQueries)
            notAcceptable("useData must list 1 to " + std::to_string(limits_.maxSubQueries) + " queries");
        std::vector<query::FindQuery> queries;
        for (const auto &document : subQueries)
            queries.push_back(query::parseFind(document, limits_));
        return reading([&] {
            Populator shared = populator();
            Json results = Json::array();
            for (const auto &query : queries) {
                auto rows = select(*query.collection, query.filter, query.sort, limits_.unpagedCap + 1, 0);
                const bool more = static_cast<std::int64_t>(rows.size()) > limits_.unpagedCap;
                if (more)
                    rows.pop_back();
                Json docs = Json::array();
                for (const auto &row : rows)
                    docs.push_back(shared.reply(*query.collection, row));
                Json data = Json::object();
                data["docs"] = std::move(docs);
                data["hasNextPage"] = more;
                Json envelope = Json::object();
                envelope["data"] = std::move(data);
                envelope["message"] = "";
                results.push_back(std::move(envelope));
            }
            return results;
        });
    }

    Json typeData(const Json &document) override
    {
        const auto query = query::parseFind(document, limits_);
        const Json textId = document.value("textId", Json());
        if (textId != "district")
            notAcceptable("textId must be \"district\"");
        const Field *field = query.collection->field("district");
        if (!field)
            notAcceptable(std::string(query.collection->name) + " has no field \"district\"");
        const auto where = query::compileFilter(query.filter);
        const std::string column = sqlName(field->name);
        return reading([&] {
            auto statement = db().prepare("SELECT DISTINCT " + column + " FROM " + sqlName(query.collection->name) +
                                          " WHERE " + where.sql + " AND status = 1 AND " + column + " <> ''" +
                                          " ORDER BY " + column + " LIMIT ?");
            bindAll(statement, where.params);
            statement.bind(static_cast<int>(where.params.size()) + 1, limits_.typeDataCap);
            Json values = Json::array();
            while (statement.step())
                values.push_back(statement.text(0));
            return values;
        });
    }

    Json insertOne(const std::string &model, const Json &useData) override
    {
        const Collection &collection = collectionNamed(model);
        const bool insertable = std::any_of(collection.fields.begin(), collection.fields.end(), [](const Field &f) {
            return f.write == ClientWrite::Insert || f.write == ClientWrite::InsertAndUpdate;
        });
        if (!insertable)
            notAcceptable(std::string(collection.name) + " records cannot be added here");
        const Json values = clientWrite(collection, useData, true);
        std::string id;
        transaction([&] { id = insertRecord(collection, values, Json::object()); });
        return storedReply(collection, id);
    }

    Json updateOne(const std::string &model, const std::string &id, const Json &useData, bool isDelete) override
    {
        const Collection &collection = collectionNamed(model);
        Json values;
        if (isDelete) {
            if (!collection.clientSoftDelete)
                notAcceptable(std::string(collection.name) + " records cannot be deleted");
            if (!useData.is_object() || useData.size() != 1 || !useData.contains("status") ||
                !useData["status"].is_number_integer() || useData["status"] != 0)
                notAcceptable("A delete must send exactly {\"status\": 0}");
            values = {{"status", 0}};
        } else {
            values = clientWrite(collection, useData, false);
        }
        transaction([&] {
            if (isDelete)
                checkUnused(collection, id);
            updateRecord(collection, id, values, Json::object(), !isDelete);
        });
        return storedReply(collection, id);
    }

    std::optional<Json> findRaw(const std::string &model, const Json &where) override
    {
        auto rows = findAllRaw(model, where, nullptr, 1);
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }

    std::vector<Json> findAllRaw(const std::string &model, const Json &where, const Json &sort,
                                 long long limit) override
    {
        const Collection &collection = collectionNamed(model);
        const auto filter = query::parseFilter(collection, where, Access::Server, limits_);
        const auto keys = query::parseSort(collection, sort, Access::Server);
        return reading([&] { return select(collection, filter, keys, limit > 0 ? limit : -1, 0); });
    }

    std::string insertRaw(const std::string &model, Json document) override
    {
        const Collection &collection = collectionNamed(model);
        const ServerWrite write = serverWrite(collection, document);
        if (write.values.contains("_id") && write.values["_id"] == "")
            notAcceptable("A given _id must be a valid id");
        std::string id;
        transaction([&] { id = insertRecord(collection, write.values, write.extra); });
        return id;
    }

    void updateRaw(const std::string &model, const std::string &id, const Json &set) override
    {
        const Collection &collection = collectionNamed(model);
        const ServerWrite write = serverWrite(collection, set);
        transaction([&] { updateRecord(collection, id, write.values, write.extra, true); });
    }

    std::int64_t updateManyRaw(const std::string &model, const Json &where, const Json &set) override
    {
        const Collection &collection = collectionNamed(model);
        const auto filter = query::parseFilter(collection, where, Access::Server, limits_);
        const ServerWrite write = serverWrite(collection, set);
        std::int64_t changed = 0;
        transaction([&] {
            checkReferences(collection, write.values);
            changed = update(collection, filter, write.values, write.extra);
        });
        return changed;
    }

    Json toReply(const std::string &model, const Json &stored) override
    {
        const Collection &collection = collectionNamed(model);
        return reading([&] { return populator().reply(collection, stored); });
    }

    void transaction(const std::function<void()> &work) override
    {
        Connection &connection = db();
        const int depth = connection.transactionDepth;
        const bool outer = depth == 0;
        const char *undo = outer ? "ROLLBACK" : "ROLLBACK TO nested; RELEASE nested";
        connection.execute(outer ? "BEGIN IMMEDIATE" : "SAVEPOINT nested");
        connection.transactionDepth = depth + 1;
        try {
            work();
            connection.transactionDepth = depth;
            connection.execute(outer ? "COMMIT" : "RELEASE nested");
        } catch (...) {
            connection.transactionDepth = depth;
            connection.executeQuietly(undo);
            throw;
        }
    }

private:
    // This thread's connection to this store's file, opened on first use.
    Connection &db()
    {
        thread_local std::unordered_map<std::uint64_t, Connection *> mine;
        Connection *&slot = mine[serial_];
        if (!slot) {
            auto connection = std::make_unique<Connection>(file_);
            std::lock_guard lock(connectionsMutex_);
            slot = connection.get();
            connections_.push_back(std::move(connection));
        }
        return *slot;
    }

    // Runs the reads of one reply on one snapshot (inside a caller's transaction when there is one).
    template <typename Work>
    auto reading(Work &&work) -> decltype(work())
    {
        Connection &connection = db();
        if (connection.transactionDepth > 0)
            return work();
        connection.execute("BEGIN");
        try {
            auto result = work();
            connection.execute("COMMIT");
            return result;
        } catch (...) {
            connection.executeQuietly("ROLLBACK");
            throw;
        }
    }

    static void bindAll(Statement &statement, const std::vector<SqlValue> &params)
    {
        for (std::size_t i = 0; i < params.size(); ++i)
            statement.bind(static_cast<int>(i) + 1, params[i]);
    }

    std::vector<Json> select(const Collection &collection, const query::Filter &filter,
                             const std::vector<query::SortKey> &sort, std::int64_t limit, std::int64_t offset)
    {
        const auto where = query::compileFilter(filter);
        auto statement = db().prepare("SELECT " + storedColumns(collection) + " FROM " + sqlName(collection.name) +
                                      " WHERE " + where.sql + " ORDER BY " + query::orderBy(sort) +
                                      " LIMIT ? OFFSET ?");
        bindAll(statement, where.params);
        const int next = static_cast<int>(where.params.size()) + 1;
        statement.bind(next, limit);
        statement.bind(next + 1, offset);
        std::vector<Json> rows;
        while (statement.step())
            rows.push_back(readStored(collection, statement));
        return rows;
    }

    std::optional<Json> byId(const Collection &collection, const std::string &id)
    {
        if (!isObjectId(id))
            return std::nullopt;
        auto rows = select(collection, idFilter(collection, id), {{nullptr, false}}, 1, 0);
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }

    Populator populator()
    {
        return Populator([this](const Collection &target, const std::string &id) { return byId(target, id); });
    }

    Json replies(const Collection &collection, const std::vector<Json> &rows)
    {
        Populator shared = populator();
        Json docs = Json::array();
        for (const auto &row : rows)
            docs.push_back(shared.reply(collection, row));
        return docs;
    }

    Json storedReply(const Collection &collection, const std::string &id)
    {
        return reading([&] {
            auto stored = byId(collection, id);
            if (!stored)
                notAcceptable("No " + std::string(collection.name) + " record has this id");
            return populator().reply(collection, *stored);
        });
    }

    std::string campLanguage()
    {
        const Collection &camp = collectionNamed("BusinessInfo");
        auto statement = db().prepare("SELECT preferredLanguage FROM " + sqlName(camp.name) +
                                      " WHERE status = 1 ORDER BY seq LIMIT 1");
        if (statement.step() && !statement.isNull(0))
            return statement.text(0);
        return std::string(camp.field("preferredLanguage")->defaultText);
    }

    // Every reference among `values` must name a stored record of its collection.
    void checkReferences(const Collection &collection, const Json &values)
    {
        for (const auto &item : values.items()) {
            const Field *field = collection.field(item.key());
            if (!field || field->target.empty() || !item.value().is_string() || item.value() == "")
                continue;
            if (!byId(*findCollection(field->target), item.value().get<std::string>()))
                notAcceptable(fieldLabel(field->name) + " names no existing " + std::string(field->target));
        }
    }

    // Refuses to delete a record that active records still depend on (an access level its accounts
    // use, a cabin account its prescribers sit in).
    void checkUnused(const Collection &collection, const std::string &id)
    {
        for (const auto &user : collections())
            for (const auto &field : user.fields) {
                if (!field.keepsTargetActive || field.target != collection.name)
                    continue;
                auto statement = db().prepare("SELECT count(*) FROM " + sqlName(user.name) + " WHERE " +
                                              sqlName(field.name) + " = ? AND status <> 0");
                statement.bind(1, id);
                statement.step();
                if (const auto users = statement.integer(0))
                    notAcceptable("This " + fieldLabel(field.name) + " is still used by " + std::to_string(users) +
                                  " active " + std::string(user.name) + " record" + (users > 1 ? "s" : ""));
            }
    }

    // Turns a broken unique index into the refusal it stands for.
    [[noreturn]] static void duplicate(const Collection &collection, const DatabaseError &error)
    {
        const std::string what = error.what();
        if (what.find("._id") != std::string::npos)
            notAcceptable("A " + std::string(collection.name) + " record with this id already exists");
        for (const auto &index : collection.indexes)
            if (index.unique)
                notAcceptable(std::string(index.duplicateMessage));
        throw error;
    }

    void runWrite(const Collection &collection, Statement &statement)
    {
        try {
            statement.run();
        } catch (const DatabaseError &error) {
            if (error.code == SQLITE_CONSTRAINT_UNIQUE)
                duplicate(collection, error);
            throw;
        }
    }

    std::string insertRecord(const Collection &collection, const Json &values, const Json &extra)
    {
        const auto now = std::chrono::system_clock::now();
        const Json record = withDefaults(collection, values, now, [this] { return campLanguage(); });
        checkRanges(collection, record);
        checkReferences(collection, values);
        std::string placeholders;
        for (std::size_t i = 0; i <= collection.fields.size(); ++i)
            placeholders += i ? ", ?" : "?";
        auto statement = db().prepare("INSERT INTO " + sqlName(collection.name) + " (" + storedColumns(collection) +
                                      ") VALUES (" + placeholders + ")");
        int index = 1;
        for (const auto &field : collection.fields)
            statement.bind(index++, toSql(field, record[std::string(field.name)]));
        statement.bind(index, extra.dump());
        runWrite(collection, statement);
        return record["_id"].get<std::string>();
    }

    void updateRecord(const Collection &collection, const std::string &id, const Json &values, const Json &extra,
                      bool checkRecord)
    {
        auto stored = byId(collection, id);
        if (!stored)
            notAcceptable("No " + std::string(collection.name) + " record has this id");
        if (values.contains("_id") && values["_id"] != (*stored)["_id"])
            notAcceptable("The _id of a record cannot change");
        if (checkRecord) {
            for (const auto &item : values.items())
                (*stored)[item.key()] = item.value();
            checkRanges(collection, *stored);
        }
        checkReferences(collection, values);
        update(collection, idFilter(collection, id), values, extra);
    }

    std::int64_t update(const Collection &collection, const query::Filter &filter, Json values, const Json &extra)
    {
        if (!values.contains("updatedAt"))
            values["updatedAt"] = isoTimestamp(std::chrono::system_clock::now());
        std::string assignments;
        std::vector<SqlValue> params;
        for (const auto &item : values.items()) {
            assignments += (assignments.empty() ? "" : ", ") + sqlName(item.key()) + " = ?";
            params.push_back(toSql(*collection.field(item.key()), item.value()));
        }
        if (!extra.empty()) {
            assignments += std::string(", ") + extraColumn + " = json_set(" + extraColumn;
            for (const auto &item : extra.items()) {
                assignments += ", ?, json(?)";
                params.emplace_back("$.\"" + item.key() + "\"");
                params.emplace_back(item.value().dump());
            }
            assignments += ")";
        }
        const auto where = query::compileFilter(filter);
        params.insert(params.end(), where.params.begin(), where.params.end());
        auto statement =
            db().prepare("UPDATE " + sqlName(collection.name) + " SET " + assignments + " WHERE " + where.sql);
        bindAll(statement, params);
        runWrite(collection, statement);
        return db().changes();
    }

    const std::uint64_t serial_ = nextStoreSerial++;
    const std::filesystem::path file_;
    const query::QueryLimits limits_;
    std::mutex connectionsMutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace

std::unique_ptr<CampStore> CampStore::open(const std::filesystem::path &databaseFile, const query::QueryLimits &limits)
{
    return std::make_unique<SqliteCampStore>(databaseFile, limits);
}

} // namespace curavel::store
