#include "query/search_parts.h"
#include "query/search_pattern.h"
#include "sql/dialect.h"
#include "sql/fragment.h"
#include "store/search_index.h"
#include "support/store_fixture.h"

#include <optional>
#include <string>
#include <vector>

using curavel::store::Json;
using curavel::testing::StoreTest;
using curavel::testing::testDatabase;

namespace {

// Patients whose names, relatives, numbers and districts cover what the reception searches for.
class SearchIndex : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        seed();
    }

    void seed()
    {
        const char *const names[] = {"Gurpreet Singh",   "Harjit Kaur",  "Baljit Singh", "Sunita Devi",
                                     "S. K. Sharma",     "ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ",   "राम कुमार",     "Ro\u017Fs Taylor",
                                     "\u212Aelvin Gill", "Amarjit SINGH"};
        for (int i = 0; i < 40; ++i)
            patient({{"patientName", names[i % 10]},
                     {"favourName", i % 3 ? "Mohan Singh" : "Ram Lal"},
                     {"contactNo", std::to_string(9876500000LL + i * 37)},
                     {"district", i % 2 ? "Ludhiana" : "Moga"}});
    }

    static Json search(const std::string &pattern, const std::string &options)
    {
        Json fields = Json::array();
        for (const char *field : {"patientName", "favourName", "contactNo", "additionalContactNo", "tokenNoDisplay",
                                  "allocatedNoDisplay", "rxNoDisplay", "district"})
            fields.push_back({{field, {{"$regex", pattern}, {"$options", options}}}});
        return {{"$or", fields}};
    }

    Json page(const Json &where, int limit)
    {
        return store->getAll({{"useModel", "Patient"},
                              {"useSort", "patientName"},
                              {"useWhere", {{"$and", {where, {{"status", 1}}}}}},
                              {"useLimit", limit},
                              {"usePage", 1}})["docs"];
    }

    // How many records the index gives for `text` in any searchable field, asked the way the store asks it.
    long long indexed(const std::string &text)
    {
        const auto connection = connect();
        std::vector<curavel::sql::SearchTerm> terms;
        for (const auto field : curavel::schema::collectionNamed("Patient").searchable)
            terms.push_back({field, text});
        curavel::sql::Fragment count(connection->dialect());
        count << "SELECT count(*) FROM (";
        connection->dialect().appendSearchCandidates(count, "Patient", terms);
        count << ") AS candidates";
        auto statement = connection->prepare(count);
        statement.step();
        return statement.integer(0);
    }

    // The search read through the index (where it applies) against the same search forced to scan
    // every record: a group around the pattern changes no match but is no plain text.
    void expectSameAsScan(const std::string &pattern)
    {
        for (const std::string options : {"i", ""}) {
            SCOPED_TRACE(pattern + " options \"" + options + "\"");
            const Json indexedSearch = search(pattern, options);
            const Json scannedSearch = search("(?:" + pattern + ")", options);
            for (const int limit : {5, 2000})
                EXPECT_EQ(page(indexedSearch, limit), page(scannedSearch, limit)) << "limit " << limit;
            EXPECT_EQ(store->findAllRaw("Patient", indexedSearch), store->findAllRaw("Patient", scannedSearch));
        }
    }

    // Whether the store reads the search for `pattern` through the index when it wants `rows` rows.
    bool narrowed(const std::string &pattern, long long rows)
    {
        const auto &patients = curavel::schema::collectionNamed("Patient");
        const auto filter = curavel::query::parseFilter(patients, search(pattern, "i"), curavel::query::Access::Client,
                                                        curavel::query::QueryLimits{});
        return curavel::query::isNarrowed(curavel::store::narrowSearches(*connect(), patients, filter, rows));
    }
};

TEST(SearchPattern, OnlyPlainTextsOfThreeCharactersThatFoldAlikeUseTheIndex)
{
    const struct
    {
        const char *pattern;
        bool caseInsensitive;
        std::optional<std::string> text;
    } cases[] = {
        {"singh", true, "singh"},        {"SiNgH", true, "SiNgH"},      {"Si", true, std::nullopt},
        {"S\\. K", true, "S. K"},        {"S. K", true, std::nullopt},  {"98765", false, "98765"},
        {"\\d{5}", false, std::nullopt}, {"^ram", true, std::nullopt},  {"ਸਿੰਘ", true, "ਸਿੰਘ"},
        {"कुमार", true, "कुमार"},          {"Émile", true, std::nullopt}, // cased letters beyond ASCII fold differently in the index
        {"Émile", false, "Émile"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(curavel::query::indexableText(c.pattern, c.caseInsensitive), c.text) << c.pattern;
}

TEST_F(SearchIndex, FindsExactlyWhatAScanFindsInTheSameOrder)
{
    for (const char *pattern : {"singh", "Harjit", "zzq", "Si", "sInGh", "ਸਿੰਘ", "कुमार", "K\\. Sh", "S\\. .\\. S",
                                "98765", "ross", "kelvin", "(Baljit|Sunita)"})
        expectSameAsScan(pattern);
}

// The same searches of the same records give the same patients in the same order on SQLite's
// full-text index and on PostgreSQL's trigram indexes.
TEST_F(SearchIndex, BothEnginesFindTheSamePatients)
{
    if (testDatabase().empty())
        GTEST_SKIP() << "compares with PostgreSQL in the suite's PostgreSQL run";
    const std::vector<std::string> patterns = {
        "singh",       "Harjit", "zzq",  "Si",     "sInGh",           "ਸਿੰਘ",  "कुमार",   "K\\. Sh",
        "S\\. .\\. S", "98765",  "ross", "kelvin", "(Baljit|Sunita)", "^Gur", "Singh$", "[0-9]{3}7",
        "\\d{4}3\\b?", "ka?ur"};
    auto found = [&] {
        std::vector<std::string> results;
        for (const auto &pattern : patterns)
            for (const std::string options : {"i", ""})
                for (const int limit : {5, 2000}) {
                    std::string rows = pattern + " /" + options + " " + std::to_string(limit) + ":";
                    for (const Json &doc : page(search(pattern, options), limit))
                        rows += " " + doc["patientName"].get<std::string>() + "|" +
                            doc["favourName"].get<std::string>() + "|" + doc["contactNo"].get<std::string>();
                    results.push_back(rows);
                }
        return results;
    };
    const auto onPostgres = found();
    store = curavel::store::CampStore::open(folder / "twin.sqlite");
    defaultCategory = category("Local", 1, 100);
    seed();
    const auto onSqlite = found();
    ASSERT_EQ(onSqlite.size(), onPostgres.size());
    for (std::size_t i = 0; i < onSqlite.size(); ++i)
        EXPECT_EQ(onSqlite[i], onPostgres[i]);
}

TEST_F(SearchIndex, ReadsRareTextsThroughTheIndexAndCommonOnesInOrder)
{
    EXPECT_TRUE(narrowed("Harjit", 6));
    EXPECT_TRUE(narrowed("zzq", 6));
    EXPECT_FALSE(narrowed("singh", 6));   // most patients match: the first rows in order are matches
    EXPECT_TRUE(narrowed("singh", 1000)); // every match is wanted anyway
    EXPECT_FALSE(narrowed("Si", 1000));   // too short for the index
}

// Past a few hundred candidates at the bound (here 632 for 200 rows of 2,000 records), the store
// judges a text by its share of the latest records.
TEST_F(SearchIndex, JudgesALargeCampByItsLatestRecords)
{
    store->transaction([&] {
        for (int i = 0; i < 1960; ++i)
            patient({{"patientName", "Om Singh"}, {"district", i >= 1360 ? "Sangrur" : i % 5 ? "Moga" : "Bathinda"}});
    });
    const struct
    {
        const char *text;
        bool narrowed;
    } cases[] = {
        {"singh", false},   // in every record
        {"Sangrur", false}, // in 600, all among the latest 1,582 records, where the bound weighs 500
        {"Bathinda", true}, // in 272, spread out
        {"Harjit", true},   // in 4 of the oldest
    };
    for (const auto &c : cases)
        EXPECT_EQ(narrowed(c.text, 200), c.narrowed) << c.text;
    EXPECT_TRUE(narrowed("singh", 2000)); // every match is wanted anyway
    for (const auto &c : cases)
        expectSameAsScan(c.text);
}

TEST_F(SearchIndex, FollowsInsertsUpdatesDeletesResetsAndRollbacks)
{
    const std::string id = patient({{"patientName", "Zorawar Sandhu"}})["_id"];
    EXPECT_EQ(indexed("zorawar"), 1);
    EXPECT_EQ(page(search("zorawar", "i"), 5).size(), 1u);

    store->updateOne("Patient", id, {{"patientName", "Yadvinder Sandhu"}}, false);
    EXPECT_EQ(indexed("zorawar"), 0);
    EXPECT_EQ(indexed("yadvinder"), 1);
    expectSameAsScan("Yadvinder");

    store->updateOne("Patient", id, {{"status", 0}}, true);
    EXPECT_TRUE(page(search("Yadvinder", "i"), 5).empty());
    expectSameAsScan("Yadvinder");

    store->updateManyRaw("Patient", {{"status", 1}}, {{"tokenNoDisplay", "T-777"}});
    EXPECT_EQ(indexed("T-777"), 40);
    store->updateManyRaw("Patient", {{"tokenNoDisplay", "T-777"}}, {{"tokenNoDisplay", ""}});
    EXPECT_EQ(indexed("T-777"), 0);
    expectSameAsScan("T-777");

    EXPECT_THROW(store->transaction([&] {
        patient({{"patientName", "Rolled Back"}});
        throw std::runtime_error("the operation failed later");
    }),
                 std::runtime_error);
    EXPECT_EQ(indexed("rolled back"), 0);
}

} // namespace
