#include "query/query_document.h"
#include "sql/page_seek.h"
#include "sql/sqlite_dialect.h"
#include "sql/statements.h"
#include "store/sqlite_db.h"
#include "support/store_fixture.h"

#include <string>

using curavel::store::Json;
using curavel::testing::StoreTest;

namespace {

// How SQLite runs `built`: one line of the query plan per step.
std::string planOf(curavel::store::Connection &connection, curavel::sql::Fragment built)
{
    built.sql = "EXPLAIN QUERY PLAN " + built.sql;
    auto statement = connection.prepare(built);
    std::string plan;
    while (statement.step())
        plan += statement.text(3) + "\n";
    return plan;
}

Json list(const char *model, const Json &sort, Json members)
{
    members.push_back({{"status", 1}});
    return {{"useModel", model}, {"useSort", sort}, {"useWhere", {{"$and", members}}}};
}

using StorePlans = StoreTest;

// Every list of the large collections reads its page in order from an index, so a page costs the
// rows before it in that index at most, never a sort of every match (ties of the sort key may be
// put in insertion order among themselves).
TEST_F(StorePlans, EveryLargeListIsReadInOrderFromAnIndex)
{
    const std::string id = "0123456789abcdef01234567";
    const Json levels4 = {{"$or",
                           {{{"patientLevel", "TOKEN"}},
                            {{"patientLevel", "ALLOCATED"}},
                            {{"patientLevel", "PRESCRIBED"}},
                            {{"patientLevel", "VIDEOGRAPHY"}}}}};
    const Json notPrinted = {{"$or", {{{"isPrinted", false}}, {{"isPrinted", {{"$exists", false}}}}}}};
    const Json notFilmed = {
        {"$or", {{{"isVideoGraphyRequired", false}}, {{"isVideoGraphyRequired", {{"$exists", false}}}}}}};
    const struct
    {
        const char *name;
        Json document;
    } lists[] = {
        {"new patients", list("Patient", "patientName", {{{"patientType", "NEW"}}})},
        {"outer reception", list("Patient", "patientName", {{{"patientType", "NEW"}}, {{"patientLevel", "PREREG"}}})},
        {"old patients", list("Patient", "tokenNo", {{{"patientType", "OLD"}}})},
        {"tokened patients", list("Patient", "tokenNo", {{{"patientType", "OLD"}}, {{"patientLevel", "TOKEN"}}})},
        {"tokened patients of a cabin",
         list("Patient", "tokenNo", {{{"tokenCabin", id}}, {{"patientType", "OLD"}}, {{"patientLevel", "TOKEN"}}})},
        {"case allocation", list("Patient", "tokenNo", {{{"patientType", "NEW"}}, {{"patientLevel", "TOKEN"}}})},
        {"allocated cases",
         list("Patient", "allocatedNo", {{{"patientType", "NEW"}}, {{"patientLevel", "ALLOCATED"}}})},
        {"cases in folder", list("Patient", "tokenNo", {{{"prescribedBy", id}}, {{"patientType", "OLD"}}})},
        {"follow up",
         list("Patient", "tokenNo", {{{"patientType", "OLD"}}, {{"patientLevel", "TOKEN"}}, {{"tokenCabin", id}}})},
        {"pharmacy search",
         list("Patient", "tokenNo", {{{"$or", {{{"patientType", "OLD"}}, {{"patientType", "NEW"}}}}}})},
        {"all prescribed", list("Patient", "tokenNo", {{{"lastPrescribed", "2024-03-05"}}, {{"patientType", "OLD"}}})},
        {"pharmacy window", list("Patient", "tokenNo", {{{"rxWindow", 100}}, notFilmed, notPrinted})},
        {"videography", list("Patient", "allocatedNo", {{{"isVideoGraphyRequired", true}}})},
        {"last tokened old", list("Patient", {{"checkInAt", -1}}, {{{"patientType", "OLD"}}, levels4})},
        {"last prescribed new",
         list("Patient", {{"cabinOutAt", -1}},
              {{{"patientType", "NEW"}},
               {{"$or", {{{"patientLevel", "PRESCRIBED"}}, {{"patientLevel", "VIDEOGRAPHY"}}}}}})},
        {"last entered cabin", list("Patient", {{"cabinInAt", -1}}, {{{"isInCabin", true}}, levels4})},
        {"last videography",
         list("Patient", {{"videoAt", -1}}, {{{"patientType", "NEW"}}, {{"patientLevel", "VIDEOGRAPHY"}}})},
        {"timeline", list("Prescription", {{"createdAt", -1}}, {{{"patientId", id}}})},
        {"medical media", list("MemberMedia", {{"mediaDate", -1}}, {{{"memberId", id}}, {{"entryType", "Report"}}})},
    };
    curavel::store::SqliteConnection connection(folder / "camp.sqlite");
    const auto &dialect = curavel::sql::sqliteDialect();
    for (const auto &entry : lists) {
        const auto query = curavel::query::parseFind(entry.document, curavel::query::QueryLimits{});
        // A page seeking from the row an earlier page ended at (sql/page_seek.h): from a row
        // further on, and in parts right after it.
        std::vector<curavel::sql::Value> after;
        const auto columns = curavel::sql::orderColumns(query.sort);
        for (const auto *column : columns)
            after.push_back(column && column->kind != curavel::schema::Kind::Integer ? curavel::sql::Value("M")
                                                                                     : curavel::sql::Value(5));
        std::vector<std::string> plans = {
            planOf(connection, curavel::sql::selectPage(dialect, query, {1, 100})),
            planOf(connection, curavel::sql::selectPage(dialect, query, {900, 100})),
            planOf(connection, curavel::sql::selectPageAfter(dialect, query, &after, 102, 5))};
        for (std::size_t equal = 0; equal < columns.size(); ++equal) {
            plans.push_back(planOf(connection, curavel::sql::selectPagePart(dialect, query, after, equal, 101)));
            // Ascending, a part goes straight to its first row in the index; descending by a field
            // that may be null, its walk starts at the tie group's first row and stops at the page.
            const bool descending = equal < query.sort.size() && query.sort[equal].descending;
            if (!descending)
                EXPECT_NE(plans.back().find(">?"), std::string::npos) << entry.name << " part " << equal << "\n"
                                                                      << plans.back();
        }
        for (const std::string &plan : plans) {
            EXPECT_NE(plan.find(" USING "), std::string::npos) << entry.name << "\n" << plan;
            EXPECT_EQ(plan.find("TEMP B-TREE FOR ORDER BY"), std::string::npos) << entry.name << "\n" << plan;
        }
    }
}

} // namespace
