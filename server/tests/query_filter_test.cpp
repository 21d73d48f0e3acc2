/*
 * Runs filter, sort and paging documents through the store and checks which patients come back, or
 * with what message a document is refused. Many of the filters are also compiled to PostgreSQL
 * text and compared as strings, which needs no PostgreSQL server. The fixture fills the store with
 * the same five patients before each test, and the expected results rest on those rows. Lookups by
 * name take the client's path through getAll, while the raw store calls take the server's path,
 * which admits ranges and lists of values and sees bookkeeping keys.
 */
#include "query/query_document.h"
#include "sql/filter_sql.h"
#include "sql/postgres_dialect.h"
#include "sql/statements.h"
#include "support/store_fixture.h"

#include <algorithm>

using curavel::store::Json;
using curavel::testing::StoreTest;
namespace query = curavel::query;
namespace sql = curavel::sql;

namespace {

// The WHERE condition `where` on patients compiles to for PostgreSQL.
std::string postgresWhere(const Json &where, query::Access access = query::Access::Client)
{
    // The fragment is bound to a dialect when it is made; the dialect decides how placeholders,
    // comparisons and pattern matches are written.
    sql::Fragment out(sql::postgresDialect());
    // The filter is parsed against the collection's declared fields first, so an unknown field or
    // operator is refused before any SQL is written. The access level decides which operators
    // pass.
    sql::appendFilter(out, query::parseFilter(curavel::schema::collectionNamed("Patient"), where, access, {}));
    // Only the text is returned. The values stay behind as parameters, which is why the expected
    // strings show $1 and $2 and never a patient's data.
    return out.sql;
}

// Builds the test for one field. The default option ignores case; an empty string leaves $options
// out altogether and makes the match case-sensitive. The pointer is dereferenced, so it must not
// be null.
Json regex(const std::string &pattern, const char *options = "i")
{
    Json test = {{"$regex", pattern}};
    if (*options)
        test["$options"] = options;
    return test;
}

// Five patients at different stages, some with bookkeeping set and some without.
class QueryFilter : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, as everything below writes to its store.
        StoreTest::SetUp();
        // The prescriber is tied to this cabin, and Baldev Singh to the prescriber, so the three
        // are created in that order.
        const auto cabin = staff("Cabin 3", "3", accessLevel("Cabin", 3));
        kaur = prescriber("Dr. Kaur", cabin);
        // With no stage given, Asha Rani and Ékta Sharma keep what a new patient starts with:
        // level PREREG, token number 0 and no value for isPrinted. Several cases depend on that
        // missing value being different from false.
        add("Asha Rani", {}, {{"district", "Ludhiana"}});
        // Token number 31 serves as the excluded upper end of the range test, and isPrinted is
        // left unset although the patient has a token.
        add("Baldev Singh", {{"patientLevel", "TOKEN"}, {"tokenNo", 31}, {"isInCabin", true}},
            {{"patientType", "OLD"}, {"district", "Amritsar"}, {"prescribedBy", kaur}});
        add("Chandni", {{"patientLevel", "TOKEN"}, {"tokenNo", 5}, {"isPrinted", false}},
            {{"district", "ludhiana rural"}, {"contactNo", "9988776655"}});
        add("Deepak", {{"patientLevel", "ALLOCATED"}, {"tokenNo", 7}, {"isPrinted", true}}, {{"district", "Moga"}});
        add("Ékta Sharma", {}, {{"district", "Patiala"}});
    }

    // Creates the patient from the form, then writes the stage straight to the row. The form is
    // taken by value because the name is added to it. Names must differ within a test, since a
    // repeated one would replace the earlier id in the map.
    void add(const std::string &name, const Json &stage, Json form)
    {
        form["patientName"] = name;
        const auto id = patient(form)["_id"].get<std::string>();
        if (!stage.empty())
            store->updateRaw("Patient", id, stage);
        ids[name] = id;
    }

    // Names of the matching patients, sorted by name, so a test must list its expected names in
    // that order. A refused filter throws out of here instead of giving an empty list.
    std::vector<std::string> names(const Json &where, const std::string &model = "Patient")
    {
        const Json page = store->getAll({{"useModel", model}, {"useWhere", where}, {"useSort", "patientName"}});
        std::vector<std::string> found;
        for (const auto &doc : page["docs"])
            found.push_back(doc["patientName"].get<std::string>());
        return found;
    }

    // Id of the prescriber Dr. Kaur, the value Baldev Singh's prescribedBy holds.
    std::string kaur;
    // Patient name to _id, for the cases that look a row up by its id.
    std::map<std::string, std::string> ids;
};

// An absent value counts as different from any other: isPrinted $ne true finds Asha Rani, Baldev
// Singh and Ékta Sharma along with Chandni, whose value is false. IS DISTINCT FROM gives that on
// PostgreSQL, where a plain <> would yield NULL and drop the three. An empty filter compiles to
// TRUE and a list of one condition gets no parentheses.
TEST_F(QueryFilter, OperatorsMatchAsTheClientExpects)
{
    const std::vector<std::string> everyone{"Asha Rani", "Baldev Singh", "Chandni", "Deepak", "Ékta Sharma"};
    // Each filter runs on SQLite, and its PostgreSQL text shows the same compiler through the other dialect.
    const struct
    {
        Json where;
        // In order of patientName, as the lookup returns them.
        std::vector<std::string> expected;
        // Compared character by character. Placeholders are numbered from left to right through
        // all nesting levels, so moving a condition within a filter renumbers those after it.
        std::string postgres;
    } cases[] = {
        {Json::object(), everyone, "TRUE"},
        {{{"patientType", "NEW"}}, {"Asha Rani", "Chandni", "Deepak", "Ékta Sharma"}, R"("patientType" = $1)"},
        {{{"patientType", "OLD"}, {"status", 1}}, {"Baldev Singh"}, R"(("patientType" = $1 AND "status" = $2))"},
        {{{"tokenNo", 7}}, {"Deepak"}, R"("tokenNo" = $1)"},
        {{{"tokenNo", {{"$ne", 0}}}}, {"Baldev Singh", "Chandni", "Deepak"}, R"("tokenNo" IS DISTINCT FROM $1)"},
        {{{"patientLevel", {{"$ne", "PREREG"}}}},
         {"Baldev Singh", "Chandni", "Deepak"},
         R"("patientLevel" IS DISTINCT FROM $1)"},
        {{{"isInCabin", true}}, {"Baldev Singh"}, R"("isInCabin" = $1)"},
        {{{"prescribedBy", kaur}}, {"Baldev Singh"}, R"("prescribedBy" = $1)"},
        {{{"doctor", nullptr}}, everyone, R"("doctor" IS NULL)"},
        {{{"patientName", regex("singh")}}, {"Baldev Singh"}, R"(search_folded("patientName") ~* search_folded($1))"},
        {{{"patientName", regex("singh", "")}}, {}, R"("patientName" ~ $1)"},
        {{{"patientName", regex("ÉKTA")}}, {"Ékta Sharma"}, R"(search_folded("patientName") ~* search_folded($1))"},
        {{{"patientName", regex("^[a-c]")}},
         {"Asha Rani", "Baldev Singh", "Chandni"},
         R"(search_folded("patientName") ~* search_folded($1))"},
        {{{"district", regex("ludh")}}, {"Asha Rani", "Chandni"}, R"(search_folded("district") ~* search_folded($1))"},
        {{{"contactNo", regex("99887")}}, {"Chandni"}, R"(search_folded("contactNo") ~* search_folded($1))"},
        {{{"isPrinted", {{"$exists", false}}}}, {"Asha Rani", "Baldev Singh", "Ékta Sharma"}, R"("isPrinted" IS NULL)"},
        {{{"isPrinted", {{"$exists", true}}}}, {"Chandni", "Deepak"}, R"("isPrinted" IS NOT NULL)"},
        {{{"$or", {{{"isPrinted", false}}, {{"isPrinted", {{"$exists", false}}}}}}},
         {"Asha Rani", "Baldev Singh", "Chandni", "Ékta Sharma"},
         R"(("isPrinted" = $1 OR "isPrinted" IS NULL))"},
        {{{"isPrinted", {{"$ne", true}}}},
         {"Asha Rani", "Baldev Singh", "Chandni", "Ékta Sharma"},
         R"("isPrinted" IS DISTINCT FROM $1)"},
        {{{"$or", {{{"patientLevel", "TOKEN"}}, {{"patientLevel", "ALLOCATED"}}}}},
         {"Baldev Singh", "Chandni", "Deepak"},
         R"(("patientLevel" = $1 OR "patientLevel" = $2))"},
        {{{"$and",
           {{{"patientType", "NEW"}}, {{"$or", {{{"district", regex("^ludh")}}, {{"tokenNo", 7}}}}}, {{"status", 1}}}}},
         {"Asha Rani", "Chandni", "Deepak"},
         R"(("patientType" = $1 AND (search_folded("district") ~* search_folded($2) OR "tokenNo" = $3) AND "status" = $4))"},
        {{{"$and", {{{"$or", {{{"patientName", regex("e")}}}}}, {{"tokenNo", {{"$ne", 5}}}}}}},
         {"Baldev Singh", "Deepak"},
         R"((search_folded("patientName") ~* search_folded($1) AND "tokenNo" IS DISTINCT FROM $2))"},
        {{{"_id", ids["Deepak"]}}, {"Deepak"}, R"("_id" = $1)"},
        {{{"_id", ""}}, {}, R"("_id" = $1)"},
        // The patient search of the lists: one text over eight fields.
        {{{"$or",
           {{{"patientName", regex("amrit")}},
            {{"favourName", regex("amrit")}},
            {{"contactNo", regex("amrit")}},
            {{"additionalContactNo", regex("amrit")}},
            {{"tokenNoDisplay", regex("amrit")}},
            {{"allocatedNoDisplay", regex("amrit")}},
            {{"rxNoDisplay", regex("amrit")}},
            {{"district", regex("amrit")}}}}},
         {"Baldev Singh"},
         R"((search_folded("patientName") ~* search_folded($1) OR search_folded("favourName") ~* search_folded($2) OR search_folded("contactNo") ~* search_folded($3) OR search_folded("additionalContactNo") ~* search_folded($4) OR )"
         R"(search_folded("tokenNoDisplay") ~* search_folded($5) OR search_folded("allocatedNoDisplay") ~* search_folded($6) OR search_folded("rxNoDisplay") ~* search_folded($7) OR search_folded("district") ~* search_folded($8)))"},
    };
    // The checks do not stop the loop, and the filter printed with a failure tells which case it
    // was.
    for (const auto &c : cases) {
        EXPECT_EQ(names(c.where), c.expected) << c.where.dump();
        EXPECT_EQ(postgresWhere(c.where), c.postgres) << c.where.dump();
    }
}

// Ranges and lists of values are open to server code only; the same kind of comparison sent by a
// client is refused as an unknown operator.
TEST_F(QueryFilter, ServerCodeMayCompareRangesAndListValues)
{
    // The lower end is included and the upper one is not: of the token numbers 5, 7 and 31, the
    // first two match. The ascending sort fixes which of them comes first.
    const auto tokened = store->findAllRaw("Patient", {{"tokenNo", {{"$gte", 5}, {"$lt", 31}}}}, {{"tokenNo", 1}});
    // Stops the test on a wrong count, because the next lines index both elements.
    ASSERT_EQ(tokened.size(), 2u);
    EXPECT_EQ(tokened[0]["patientName"], "Chandni");
    EXPECT_EQ(tokened[1]["patientName"], "Deepak");
    // Baldev Singh and Chandni are at TOKEN, Deepak at ALLOCATED.
    EXPECT_EQ(store->findAllRaw("Patient", {{"patientLevel", {{"$in", {"TOKEN", "ALLOCATED"}}}}}).size(), 3u);

    // The key is not a declared field of a patient, so it is kept as bookkeeping: the raw read
    // below returns it, and the client's read must not.
    store->updateRaw("Patient", ids["Asha Rani"], {{"queueMark", "window-1"}});
    const auto marked = store->findRaw("Patient", {{"_id", ids["Asha Rani"]}});
    ASSERT_TRUE(marked);
    EXPECT_EQ((*marked)["queueMark"], "window-1");
    // Searches the whole serialised answer, so the key would be found at any depth.
    EXPECT_EQ(
        store->getOne({{"useModel", "Patient"}, {"useWhere", {{"_id", ids["Asha Rani"]}}}}).dump().find("queueMark"),
        std::string::npos);
    // The update returns the number of rows it changed: Baldev Singh and Chandni. With Asha Rani
    // and Ékta Sharma, who never left that level, four patients are then at PREREG.
    EXPECT_EQ(
        store->updateManyRaw("Patient", {{"patientLevel", "TOKEN"}}, {{"patientLevel", "PREREG"}, {"tokenNo", 0}}), 2);
    EXPECT_EQ(names({{"patientLevel", "PREREG"}}).size(), 4u);

    // The same in PostgreSQL's text: ranges, lists, and the keys written to the JSON column.
    const auto server = query::Access::Server;
    EXPECT_EQ(postgresWhere({{"tokenNo", {{"$gte", 5}, {"$lt", 31}}}}, server),
              R"(("tokenNo" >= $1 AND "tokenNo" < $2))");
    // A list becomes one equality per value joined by OR, each with its own placeholder, so the
    // text grows with the list.
    EXPECT_EQ(postgresWhere({{"patientLevel", {{"$in", {"TOKEN", "ALLOCATED"}}}}}, server),
              R"(("patientLevel" = $1 OR "patientLevel" = $2))");
    const auto &patients = curavel::schema::collectionNamed("Patient");
    // A declared field is set in its column, while an undeclared key is merged into the JSON
    // column with ||, which keeps the other keys already there.
    const auto marking =
        sql::updateMatches(sql::postgresDialect(), patients,
                           query::parseFilter(patients, {{"patientName", {{"$regex", "^Asha"}}}}, server, {}),
                           {{"patientLevel", "PREREG"}}, {{"queueMark", "window-2"}});
    // Numbering follows the text: $1 is the level, $2 and $3 the key and value of the mark, $4 the
    // pattern. Without the ignore-case option the pattern is matched against the plain column,
    // with no folding.
    EXPECT_EQ(marking.sql,
              R"(UPDATE "Patient" SET "patientLevel" = $1, "_extra" = "_extra" || )"
              R"(jsonb_build_object($2::text, $3::jsonb) WHERE "patientName" ~ $4)");
    // One value per placeholder; a mismatch would make the statement fail when it is run.
    EXPECT_EQ(marking.params.size(), 4u);
}

// The server's own queries name declared fields only: a misspelt one is refused like a desk's, not
// compared against the bookkeeping keys.
TEST_F(QueryFilter, ServerCodeNamingAnUndeclaredFieldIsRefused)
{
    // The mark is really stored, so the last query below would have a row to find if bookkeeping
    // keys could be filtered on.
    store->updateRaw("Patient", ids["Asha Rani"], {{"queueMark", "window-1"}});
    const Json misspelt = {{"patientNmae", "Asha Rani"}};
    // Covers a search for one, a search for many and an update. Each lambda has its own type, and
    // std::function lets them share an array.
    const std::function<void()> queries[] = {
        [&] { store->findRaw("Patient", misspelt); },
        [&] {
            // The misspelt field sits beside a valid condition that Chandni meets, and the whole
            // filter is still refused instead of answering with the valid half.
            store->findAllRaw("Patient", {{"$or", {{{"tokenNo", 5}}, misspelt}}});
        },
        [&] {
            store->updateManyRaw("Patient", misspelt, {{"tokenNo", 9}});
        },
        [&] {
            store->findRaw("Patient", {{"queueMark", "window-1"}});
        },
    };
    for (const auto &query : queries) {
        int status = 0;
        const std::string message = refusal(query, &status);
        EXPECT_EQ(status, 406);
        EXPECT_NE(message.find("Unknown field"), std::string::npos) << message;
    }
    // The refused update would have written token number 9; that no patient has it shows the
    // refusal came before any write.
    EXPECT_EQ(names({{"tokenNo", 9}}).size(), 0u);
}

TEST_F(QueryFilter, CatastrophicPatternsRunInLinearTime)
{
    // A long run of one letter with a different last character is the worst case for a
    // backtracking matcher, which tries the many ways to split the run before it gives up.
    add(std::string(5000, 'a') + "!", {}, {});
    // No time is measured here: the patterns must simply finish. The trailing exclamation mark
    // rules out this match, and no name contains the z the next pattern asks for.
    EXPECT_EQ(names({{"patientName", regex("^(a|aa)+$")}}), std::vector<std::string>{});
    EXPECT_EQ(names({{"patientName", regex("(a*)*z")}}), std::vector<std::string>{});
    // The same kind of nested repetition, now with a pattern that does fit, shows that the long
    // name is really matched and not skipped.
    EXPECT_EQ(names({{"patientName", regex("^(a+)+!$")}}).size(), 1u);
}

// A typed text that is no valid pattern is looked for as written; a valid one keeps its meaning.
TEST_F(QueryFilter, ATextThatIsNoPatternIsSearchedForAsWritten)
{
    add("Kaur (Rani)", {}, {{"district", "Sangrur"}});
    add("Gill [2]", {}, {{"district", "Moga"}});
    add("Brar *", {}, {{"district", "Moga"}});
    // Puts the same text to the eight fields of the list search, joined by $or, as a desk's search
    // box does.
    const auto search = [](const std::string &text) {
        Json fields = Json::array();
        for (const char *field : {"patientName", "favourName", "contactNo", "additionalContactNo", "tokenNoDisplay",
                                  "allocatedNoDisplay", "rxNoDisplay", "district"})
            fields.push_back({{field, regex(text)}});
        return Json{{"$or", fields}};
    };
    // "Kaur (" opens a group that never closes and "*" has nothing to repeat, so both are searched
    // for literally, still ignoring case. The contrast is in "rani)" and "(rani)": the first is
    // literal and finds only Kaur (Rani), the second is a valid group and finds Asha Rani too. A
    // lone backslash is searched for as well and finds nothing, as no name has one.
    const struct
    {
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        {"Kaur (", {"Kaur (Rani)"}},
        {"kaur (r", {"Kaur (Rani)"}},
        {"rani)", {"Kaur (Rani)"}},
        {"[2", {"Gill [2]"}},
        {"*", {"Brar *"}},
        {"\\", {}},
        // Valid patterns: a group, a class, an alternative.
        {"(rani)", {"Asha Rani", "Kaur (Rani)"}},
        {"[*]", {"Brar *"}},
        {"^brar|^gill", {"Brar *", "Gill [2]"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(names({{"patientName", regex(c.text)}}), c.expected) << c.text;
        // The other seven fields hold none of these texts, so the wide search has to find the same
        // patients as the search by name.
        EXPECT_EQ(names(search(c.text)), c.expected) << "eight fields: " << c.text;
    }
}

TEST_F(QueryFilter, HostileDocumentsAreRefusedWithAReadableMessage)
{
    // Wraps a valid condition in twelve layers of $and, so that nothing but the depth can be the
    // reason for the refusal.
    Json deep = {{"status", 1}};
    for (int i = 0; i < 12; ++i)
        deep = {{"$and", {deep}}};
    // The documents go through the client's path, where $gt is unknown. Types are not converted:
    // the text "5" does not pass for a number, nor "true" for a truth value. For password,
    // one-time code and login token even the question whether a value is set is refused, and the
    // password cannot be sorted on either.
    const struct
    {
        Json document;
        // A fragment of the expected message, enough to tell the reasons apart, since all cases
        // share one status.
        std::string message;
    } cases[] = {
        {{{"useModel", "Patients"}}, "Unknown model \"Patients\""},
        {{{"useModel", 7}}, "useModel is missing"},
        {{{"useWhere", {{"status", 1}}}}, "useModel is missing"},
        {{{"useModel", "Patient"}, {"useWhere", {{"shoeSize", 1}}}}, "Unknown field \"shoeSize\" in Patient"},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName\"; DROP TABLE Patient; --", 1}}}}, "Unknown field"},
        {{{"useModel", "Patient"}, {"useWhere", {{"$where", "sleep(1)"}}}}, "Unknown filter operator \"$where\""},
        {{{"useModel", "Patient"}, {"useWhere", {{"tokenNo", {{"$gt", 1}}}}}}, "Unknown filter operator \"$gt\""},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", {{"first", "x"}}}}}}, "Unknown filter operator"},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", Json::object()}}}}, "is an empty object"},
        {{{"useModel", "Patient"}, {"useWhere", {{"tokenNo", "5"}}}}, "The filter on \"tokenNo\" needs a number"},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", 5}}}}, "needs a text"},
        {{{"useModel", "Patient"}, {"useWhere", {{"isInCabin", "true"}}}}, "needs true or false"},
        {{{"useModel", "Patient"}, {"useWhere", {{"status", {1, 0}}}}}, "needs a plain value"},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", {{"$exists", 1}}}}}}, "needs true or false"},
        // Well-formed, but beyond the matcher's memory budget; a text whose escaped form is too long; a
        // control character in a text that is no pattern either.
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", regex("((a{100}){100}){100}")}}}},
         "Invalid Search Text"},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", regex(std::string(200, '('))}}}},
         "Invalid Search Text"},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", regex("Kaur (\t")}}}}, "Invalid Search Text"},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", regex(std::string(300, 'a'))}}}},
         "Search Text Too Long"},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", regex("a", "s")}}}}, "The only search option"},
        {{{"useModel", "Patient"}, {"useWhere", {{"patientName", {{"$options", "i"}}}}}}, "$options needs a $regex"},
        {{{"useModel", "Patient"}, {"useWhere", {{"tokenNo", regex("1")}}}}, "text fields only"},
        {{{"useModel", "Patient"}, {"useWhere", {{"$and", Json::array()}}}}, "$and needs a list"},
        {{{"useModel", "Patient"}, {"useWhere", {{"$or", Json::array({1})}}}}, "A filter must be an object"},
        {{{"useModel", "Patient"}, {"useWhere", {{"$or", {{"status", 1}}}}}}, "$or needs a list"},
        {{{"useModel", "Patient"}, {"useWhere", Json::array()}}, "A filter must be an object"},
        {{{"useModel", "Patient"}, {"useWhere", deep}}, "The filter nests too deep"},
        {{{"useModel", "AdminStaff"}, {"useWhere", {{"staffPassword", regex("^\\$argon")}}}},
         "The field \"staffPassword\" cannot be used in a filter"},
        {{{"useModel", "AdminStaff"}, {"useWhere", {{"otp", nullptr}}}}, "\"otp\" cannot be used in a filter"},
        {{{"useModel", "AdminStaff"}, {"useWhere", {{"loginToken", {{"$exists", true}}}}}},
         "\"loginToken\" cannot be used in a filter"},
        {{{"useModel", "AccessLevel"}, {"useWhere", {{"pageControls", "x"}}}}, "cannot be compared in a filter"},
        {{{"useModel", "AdminStaff"}, {"useSort", "staffPassword"}}, "\"staffPassword\" cannot be sorted on"},
        {{{"useModel", "Patient"}, {"useSort", "tokenNo DESC; DROP TABLE Patient"}}, "Unknown sort field"},
        {{{"useModel", "Patient"}, {"useSort", {{"tokenNo", 2}}}}, "must be 1 or -1"},
        {{{"useModel", "Patient"}, {"useSort", {{"$natural", -1}, {"tokenNo", 1}}}}, "cannot be combined"},
        {{{"useModel", "Patient"}, {"useSort", 5}}, "The sort must be a field name"},
        {{{"useModel", "Patient"}, {"useLimit", 0}}, "useLimit must be a whole number from 1 to 2000"},
        {{{"useModel", "Patient"}, {"useLimit", 5000}}, "useLimit must be a whole number from 1 to 2000"},
        {{{"useModel", "Patient"}, {"useLimit", "10"}}, "useLimit must be a whole number"},
        {{{"useModel", "Patient"}, {"useLimit", 100000}}, "useLimit must be a whole number"},
        {{{"useModel", "Patient"}, {"useLimit", 10}, {"usePage", 0}}, "usePage must be a whole number"},
        {{{"useModel", "Patient"}, {"usePage", 1.5}}, "usePage must be a whole number"},
    };
    for (const auto &c : cases) {
        int status = 0;
        // The document is run inside the lambda, so that the helper can catch the refusal and hand
        // back its message and status.
        const std::string message = refusal([&] { store->getAll(c.document); }, &status);
        EXPECT_EQ(status, 406) << c.document.dump();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix.
        EXPECT_EQ(message.rfind("NotAcceptableError: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.document.dump() << " -> " << message;
    }
    // All five patients still answer, so none of the refused documents, including those carrying
    // DROP TABLE, reached the table.
    EXPECT_EQ(names(Json::object()).size(), 5u);
}

} // namespace
