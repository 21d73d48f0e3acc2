/*
 * Checks how list requests written as client JSON are sorted, cut into pages and answered. The
 * paging and sorting tests use each request twice: the store runs it and the reply is compared,
 * and the same document is turned into PostgreSQL text whose ordering, limit and offset are
 * compared without being run. Records come from the shared store fixture and are inserted first,
 * since insertion order decides ties. The last two tests cover several queries in one request and
 * the distinct values offered for a text field.
 */
#include "query/query_document.h"
#include "sql/postgres_dialect.h"
#include "sql/statements.h"
#include "support/store_fixture.h"

using curavel::store::Json;
using curavel::testing::StoreTest;
namespace query = curavel::query;
namespace sql = curavel::sql;

namespace {

// The statement a client's getAll document pages with in PostgreSQL.
sql::Fragment postgresPage(const Json &document)
{
    // Find and paging are parsed separately from the same document, so a sort or limit in it
    // reaches the statement just as a client wrote it.
    return sql::selectPage(sql::postgresDialect(), query::parseFind(document, {}), query::parsePaging(document, {}));
}

// Its text from the ORDER BY on.
std::string postgresOrder(const Json &document)
{
    const std::string text = postgresPage(document).sql;
    // The 10 is the length of " ORDER BY " with both spaces, so the result starts at the first
    // sort column. The text must contain that clause for the cut to mean anything.
    return text.substr(text.find(" ORDER BY ") + 10);
}

// Helpers shared by the paging tests. Each test fills its own records through them before it asks
// for a page.
class QueryPaging : public StoreTest
{
protected:
    // Doctors named "Doctor 01" .. "Doctor <count>", inserted in that order.
    void doctors(int count)
    {
        // The zero in front of one-digit numbers makes text order equal insertion order: without
        // it "Doctor 10" would sort before "Doctor 2". It holds for counts up to 99.
        store->transaction([&] {
            for (int i = 1; i <= count; ++i)
                doctor("Doctor " + std::string(i < 10 ? "0" : "") + std::to_string(i));
        });
    }

    Json page(const Json &extra) { return store->getAll(document(extra)); }

    // Starts from active doctors and lays the extra keys over that, so a key given in `extra`
    // replaces the default of the same name.
    static Json document(const Json &extra)
    {
        Json document = {{"useModel", "Doctor"}, {"useWhere", {{"status", 1}}}};
        for (const auto &item : extra.items())
            document[item.key()] = item.value();
        return document;
    }

    // Keeps the order of the reply, which is what the sort checks compare. A document without a
    // text value under `key` makes the conversion throw.
    static std::vector<std::string> names(const Json &reply, const char *key = "doctorName")
    {
        std::vector<std::string> found;
        for (const auto &doc : reply["docs"])
            found.push_back(doc[key].get<std::string>());
        return found;
    }
};

TEST_F(QueryPaging, PagesFollowUseLimitAndUsePage)
{
    // Ten records give a short last page with a limit of 4 (4, 4, 2) and an exactly full one with
    // a limit of 5.
    doctors(10);
    // `rows` and `skipped`: the LIMIT and OFFSET values the page's statement binds (one row more
    // than the page, to learn whether more follow), the same in every dialect.
    const struct
    {
        Json request;
        std::size_t count;
        std::string first;
        bool more;
        // `rows` is the limit plus one and `skipped` is (page - 1) * limit: limit 4 on page 3
        // binds 5 and 8. Without any paging the bound is 5001, and with a page but no limit it is
        // 1001. Null values count as absent.
        std::int64_t rows, skipped;
    } cases[] = {
        {{{"useSort", "doctorName"}, {"useLimit", 4}, {"usePage", 1}}, 4, "Doctor 01", true, 5, 0},
        {{{"useSort", "doctorName"}, {"useLimit", 4}, {"usePage", 2}}, 4, "Doctor 05", true, 5, 4},
        {{{"useSort", "doctorName"}, {"useLimit", 4}, {"usePage", 3}}, 2, "Doctor 09", false, 5, 8},
        {{{"useSort", "doctorName"}, {"useLimit", 5}, {"usePage", 2}}, 5, "Doctor 06", false, 6, 5}, // exact multiple
        {{{"useSort", "doctorName"}, {"useLimit", 5}, {"usePage", 3}}, 0, "", false, 6, 10},         // past the end
        {{{"useSort", "doctorName"}, {"useLimit", 10}}, 10, "Doctor 01", false, 11, 0},
        {{{"useSort", "doctorName"}}, 10, "Doctor 01", false, 5001, 0},                 // no paging: everything
        {{{"useSort", "doctorName"}, {"usePage", 1}}, 10, "Doctor 01", false, 1001, 0}, // default page size
        {{{"useSort", "doctorName"}, {"useLimit", nullptr}, {"usePage", nullptr}}, 10, "Doctor 01", false, 5001, 0},
    };
    for (const auto &c : cases) {
        const sql::Fragment postgres = postgresPage(document(c.request));
        // The trailing seq makes the order total, so doctors with equal names cannot change places
        // between two pages. Only the end of the text is compared, which leaves the column list
        // free to change.
        EXPECT_TRUE(
            postgres.sql.ends_with(R"( WHERE "status" = $1 ORDER BY "doctorName" ASC, seq ASC LIMIT $2 OFFSET $3)"))
            << postgres.sql;
        // Stops here on a wrong count, because the next checks index into the list. The first
        // parameter is the status value.
        ASSERT_EQ(postgres.params.size(), 3u);
        EXPECT_EQ(postgres.params[1], sql::Value(c.rows)) << c.request.dump();
        EXPECT_EQ(postgres.params[2], sql::Value(c.skipped)) << c.request.dump();

        const Json reply = page(c.request);
        const auto found = names(reply);
        // Must stop the test on a mismatch, since front() below needs a non-empty list whenever a
        // count is expected.
        ASSERT_EQ(found.size(), c.count) << c.request.dump();
        if (c.count)
            EXPECT_EQ(found.front(), c.first) << c.request.dump();
        EXPECT_TRUE(reply["hasNextPage"].is_boolean());
        EXPECT_EQ(reply["hasNextPage"], c.more) << c.request.dump();
        // The cases that expect more all carry usePage, so reading it as a number is valid here.
        if (c.more)
            EXPECT_EQ(reply["nextPage"], c.request["usePage"].get<int>() + 1);
        else
            EXPECT_FALSE(reply.contains("nextPage"));
    }
    // A model with no matching records still answers an array, not null, so a client can loop over
    // it.
    const Json empty = store->getAll({{"useModel", "Feedback"}, {"useLimit", 100}, {"usePage", 1}});
    EXPECT_EQ(empty["docs"], Json::array());
    EXPECT_EQ(empty["hasNextPage"], false);
}

TEST_F(QueryPaging, SmallPagesWalkEveryRecordOnceEvenWithEqualSortKeys)
{
    // With equal names the sort key decides nothing and the tie-breaker alone has to keep the
    // pages apart.
    store->transaction([&] {
        for (int i = 0; i < 7; ++i)
            doctor("Same Name");
    });
    std::vector<std::string> seen;
    // Follows hasNextPage as a client would, reading 3, 3 and 1 records. The loop has no other
    // exit.
    for (int pageNo = 1;; ++pageNo) {
        const Json reply = page({{"useSort", "doctorName"}, {"useLimit", 3}, {"usePage", pageNo}});
        for (const auto &doc : reply["docs"])
            seen.push_back(doc["_id"].get<std::string>());
        if (!reply["hasNextPage"].get<bool>())
            break;
    }
    // std::unique drops only neighbouring duplicates, so the copy is sorted first.
    std::vector<std::string> unique = seen;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    // Both counts are needed: 7 seen and 6 unique would mean one record came twice and another was
    // lost.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(unique.size(), 7u);
}

TEST_F(QueryPaging, SortsByTextNumberTimeAndInsertionOrder)
{
    // The patients go in as Kiran, Amar, Zora. Token numbers 12, 3, 40 come out as 3, 12, 40 only
    // when compared as numbers; as text, 12 would come before 3.
    const auto near = category("Near", 1, 50);
    const auto far = category("Far", 51, 99);
    for (const auto &[name, token, checkIn] :
         std::vector<std::tuple<std::string, int, std::string>>{{"Kiran", 12, "2024-03-05T09:00:00.000Z"},
                                                                {"Amar", 3, "2024-03-05T11:00:00.000Z"},
                                                                {"Zora", 40, "2024-03-05T10:00:00.000Z"}}) {
        const auto id = patient({{"patientName", name}, {"distanceCategory", name == "Amar" ? far : near}})["_id"];
        store->updateRaw("Patient", id.get<std::string>(), {{"tokenNo", token}, {"checkInAt", checkIn}});
    }
    const auto sorted = [&](const Json &sort) {
        return names(store->getAll({{"useModel", "Patient"}, {"useSort", sort}}), "patientName");
    };
    using Names = std::vector<std::string>;
    // Each sort runs on SQLite; `postgres` is its ORDER BY and paging in PostgreSQL's text.
    const struct
    {
        Json sort;
        Names expected;
        // No useWhere is sent in these cases, so LIMIT and OFFSET take the first two placeholders.
        std::string postgres;
    } cases[] = {
        {"patientName", {"Amar", "Kiran", "Zora"}, R"("patientName" ASC, seq ASC LIMIT $1 OFFSET $2)"},
        {{{"patientName", -1}}, {"Zora", "Kiran", "Amar"}, R"("patientName" DESC, seq ASC LIMIT $1 OFFSET $2)"},
        {"tokenNo", {"Amar", "Kiran", "Zora"}, R"("tokenNo" ASC, seq ASC LIMIT $1 OFFSET $2)"},
        {{{"tokenNo", -1}}, {"Zora", "Kiran", "Amar"}, R"("tokenNo" DESC, seq ASC LIMIT $1 OFFSET $2)"},
        {{{"checkInAt", -1}}, {"Amar", "Zora", "Kiran"}, R"("checkInAt" DESC, seq ASC LIMIT $1 OFFSET $2)"},
        {{{"$natural", 1}}, {"Kiran", "Amar", "Zora"}, "seq ASC LIMIT $1 OFFSET $2"},
        {{{"$natural", -1}}, {"Zora", "Amar", "Kiran"}, "seq DESC LIMIT $1 OFFSET $2"},
        {nullptr, {"Zora", "Amar", "Kiran"}, "seq DESC LIMIT $1 OFFSET $2"}, // no sort: newest first
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sorted(c.sort), c.expected) << c.sort.dump();
        EXPECT_EQ(postgresOrder({{"useModel", "Patient"}, {"useSort", c.sort}}), c.postgres) << c.sort.dump();
    }
    // Only the count is checked on the reply; the order of the two keys is pinned in the
    // statement's text below.
    EXPECT_EQ(sorted({{"distanceCategory", 1}, {"tokenNo", -1}}).size(), 3u);
    EXPECT_EQ(postgresOrder({{"useModel", "Patient"}, {"useSort", {{"distanceCategory", 1}, {"tokenNo", -1}}}}),
              R"("distanceCategory" ASC, "tokenNo" DESC, seq ASC LIMIT $1 OFFSET $2)");

    // Highest token first, so the single record answered is Zora's 40. The $and form is one the
    // client also sends for filters.
    const Json last = store->getOne({{"useModel", "Patient"},
                                     {"useWhere", {{"$and", {{{"tokenNo", {{"$ne", 0}}}}, {{"status", 1}}}}}},
                                     {"useSort", {{"tokenNo", -1}}}});
    EXPECT_EQ(last["tokenNo"], 40);
}

TEST_F(QueryPaging, MultipleQueriesAnswerInOrderWithEveryMatch)
{
    doctors(3);
    // The staff member points to an access level, and the reply is expected to carry that level as
    // an object with its name.
    staff("Desk", "11", accessLevel("Desk"));
    const Json reply =
        store->getMultipleAll({{{"useModel", "Doctor"}, {"useWhere", {{"status", 1}}}, {"useSort", "doctorName"}},
                               {{"useModel", "DistanceCategory"}, {"useWhere", {{"status", 1}}}},
                               {{"useModel", "AdminStaff"}, {"useWhere", {{"status", 1}}}}});
    ASSERT_EQ(reply.size(), 3u);
    EXPECT_EQ(names(reply[0]["data"]), (std::vector<std::string>{"Doctor 01", "Doctor 02", "Doctor 03"}));
    EXPECT_EQ(reply[0]["data"]["hasNextPage"], false);
    EXPECT_EQ(reply[0]["message"], "");
    EXPECT_EQ(names(reply[1]["data"], "distanceCategory"), (std::vector<std::string>{"Local"}));
    EXPECT_EQ(reply[2]["data"]["docs"][0]["accessLevel"]["accessName"], "Desk");

    // Four shapes are refused: an object instead of a list, an empty list, an item that is not a
    // query, and 17 queries at once.
    for (const Json &bad :
         {Json::object(), Json::array(), Json(Json::array({1})), Json(std::vector<Json>(17, {{"useModel", "Doctor"}}))})
        EXPECT_NE(refusal([&] { store->getMultipleAll(bad); }), "") << bad.dump();
}

TEST_F(QueryPaging, TypeDataListsDistinctActiveDistricts)
{
    // The repeated "ludhiana" must collapse into one value while "Ludhiana" stays apart by case.
    // "Amritsar" and the empty district do not match the pattern.
    for (const char *district : {"ludhiana", "Ludhiana", "ludhiana", "Amritsar", ""})
        patient({{"district", district}});
    // This district matches the pattern too, and the request names no status, so only typeData's
    // own restriction to active records can keep it out.
    const auto gone = patient({{"district", "ludhiana east"}})["_id"].get<std::string>();
    store->updateOne("Patient", gone, {{"status", 0}}, true);
    const Json values = store->typeData({{"textId", "district"},
                                         {"useModel", "Patient"},
                                         {"useWhere", {{"district", {{"$regex", "ludh"}, {"$options", "i"}}}}},
                                         {"useMessage", "Type Data"}});
    EXPECT_EQ(values, Json({"Ludhiana", "ludhiana"}));
    // Not every field may be listed this way: contact numbers are refused.
    EXPECT_NE(refusal([&] { store->typeData({{"textId", "contactNo"}, {"useModel", "Patient"}}); }), "");
}

} // namespace
