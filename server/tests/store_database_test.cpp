/*
 * Checks how a camp's database survives age, failure and load. Several tests change camp.sqlite
 * behind the store's back, through a plain SQLite connection, and then open it again to see what
 * the store repairs or refuses. Others drive the store itself through nested transactions,
 * parallel threads and long overlapping reads, or use SqliteConnection directly to look at
 * prepared statements and the search index. The last test needs no database: it checks which
 * schema names the PostgreSQL side accepts before connecting.
 */
#include "store/sqlite_db.h"
#include "support/store_fixture.h"

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <thread>

using curavel::store::Json;
using curavel::testing::StoreTest;

namespace {

class StoreDatabase : public StoreTest
{
protected:
    // Runs SQL on the camp file with a connection of its own (as an older server would have left it).
    void outside(const std::string &sql)
    {
        // The store lets go of the file before the second connection changes its tables, and
        // reopen() then runs the upgrade steps on what was left.
        store.reset();
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "camp.sqlite").c_str(), &db), SQLITE_OK);
        char *error = nullptr;
        // An expectation and not an assertion, so that after failing SQL the connection is still
        // closed and the store reopened. sqlite3_free accepts the null left by success.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        reopen();
    }
};

TEST_F(StoreDatabase, ReopeningKeepsRecordsAndAddsMissingColumnsWithTheirDefault)
{
    const auto caseTaker = doctor("Dr. Mehta");
    // The record was written while the column existed, so the empty profileImage read below must
    // come from the default of the column added on reopening.
    outside("ALTER TABLE Doctor DROP COLUMN profileImage;");
    const Json again = store->getOne({{"useModel", "Doctor"}, {"useWhere", {{"_id", caseTaker}}}});
    EXPECT_EQ(again["doctorName"], "Dr. Mehta");
    EXPECT_EQ(again["profileImage"], "");
}

TEST_F(StoreDatabase, AFileFromBeforeTheAuditTrailGainsOneThatRecordsItsNextWrites)
{
    doctor("Dr. Mehta");
    // Removes the trail, resets SQLite's autoincrement counters and marks the file with an old
    // schema version, so reopening has to create the trail anew.
    outside("DROP TABLE AuditTrail; DELETE FROM sqlite_sequence; PRAGMA user_version = 1;");
    // The doctor added before is not entered afterwards: the new trail starts empty, and only the
    // next write appears in it.
    EXPECT_TRUE(store->auditEntries({}).empty());
    const auto id = doctor("Dr. Gill");
    const auto entries = store->auditEntries({});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].recordId, id);
    EXPECT_FALSE(store->verifyAudit().problem);
}

TEST_F(StoreDatabase, AFileWithoutTheSearchIndexIsIndexedWhenOpened)
{
    for (const char *name : {"Harjit Kaur", "Baljit Singh", "Harjit Singh"})
        patient({{"patientName", name}});
    outside("DROP TABLE Patient_search;");
    const Json harjit = {{"patientName", {{"$regex", "harjit"}, {"$options", "i"}}}};
    EXPECT_EQ(store->findAllRaw("Patient", harjit).size(), 2u);
    // The search above could succeed without an index, so the index table is queried directly. It
    // must hold both Harjits, though the three patients were written before it was dropped.
    curavel::store::SqliteConnection connection(folder / "camp.sqlite");
    auto indexed = connection.prepare("SELECT count(*) FROM Patient_search WHERE Patient_search MATCH 'harjit'");
    ASSERT_TRUE(indexed.step());
    EXPECT_EQ(indexed.integer(0), 2);
}

TEST_F(StoreDatabase, RefusesAFileFromANewerServer)
{
    store.reset();
    {
        // Only the version mark is changed; the tables stay as this server made them, so the
        // refusal rests on the number alone.
        sqlite3 *db = nullptr;
        sqlite3_open((folder / "camp.sqlite").c_str(), &db);
        sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_THROW(curavel::store::CampStore::open(folder / "camp.sqlite"), std::runtime_error);
}

TEST_F(StoreDatabase, TransactionsRollBackWholeAndNestedOnesAlone)
{
    EXPECT_THROW(store->transaction([&] {
        doctor("Kept only if all succeeds");
        throw std::runtime_error("step two failed");
    }),
                 std::runtime_error);
    EXPECT_TRUE(store->findAllRaw("Doctor", Json::object()).empty());

    // The refused patient throws out of the inner transaction, which undoes "Inner". The catch
    // sits outside that inner call but inside the outer one, so the outer never sees the exception
    // and commits "Outer".
    store->transaction([&] {
        doctor("Outer");
        try {
            store->transaction([&] {
                doctor("Inner");
                patient({{"distanceCategory", ""}}); // refused
            });
        } catch (const curavel::Refusal &) {}
    });
    const auto doctors = store->findAllRaw("Doctor", Json::object());
    ASSERT_EQ(doctors.size(), 1u);
    EXPECT_EQ(doctors[0]["doctorName"], "Outer");
}

TEST_F(StoreDatabase, AStatementInUseSurvivesACacheFullOfOtherQueries)
{
    curavel::store::SqliteConnection connection(folder / "camp.sqlite");
    const std::string counting =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) SELECT i FROM n";
    // Yields 1, 2 and 3. It is stepped once and left standing on 1 while other statements come and
    // go on the same connection.
    auto running = connection.prepare(counting);
    ASSERT_TRUE(running.step());
    EXPECT_EQ(running.integer(0), 1);
    // Every text is different, so no query can reuse the statement of another and the cache has to
    // make room again and again.
    for (int i = 0; i < 600; ++i) {
        auto other = connection.prepare("SELECT " + std::to_string(i));
        ASSERT_TRUE(other.step());
        EXPECT_EQ(other.integer(0), i);
    }
    {
        // Must get a statement of its own: sharing the running one would either continue from its
        // row or rewind it. Three rows here and then 2 and 3 from the first show that neither
        // happened.
        auto nested = connection.prepare(counting); // the same text while the first still runs
        int rows = 0;
        while (nested.step())
            ++rows;
        EXPECT_EQ(rows, 3);
    }
    ASSERT_TRUE(running.step());
    EXPECT_EQ(running.integer(0), 2);
    ASSERT_TRUE(running.step());
    EXPECT_EQ(running.integer(0), 3);
    EXPECT_FALSE(running.step());
}

TEST_F(StoreDatabase, ManyThreadsWriteAndReadAtOnce)
{
    constexpr int threads = 4;
    constexpr int each = 25;
    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // An exception that leaves a thread's function ends the whole program, so failures are
            // counted and reported after the join.
            try {
                for (int i = 0; i < each; ++i) {
                    store->insertOne("Doctor", {{"doctorName", "T" + std::to_string(t) + "-" + std::to_string(i)}});
                    store->getAll({{"useModel", "Doctor"}, {"useWhere", {{"status", 1}}}, {"useLimit", 10}});
                }
            } catch (const std::exception &) {
                ++failures;
            }
        });
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(failures, 0);
    // 4 threads with 25 inserts each leave 100 records; a lost write would show here even if
    // nothing threw.
    EXPECT_EQ(store->getAll({{"useModel", "Doctor"}})["docs"].size(), static_cast<std::size_t>(threads * each));
}

} // namespace

namespace {

// Readers that always overlap keep a write-ahead journal from ever starting over; the journal must
// still be brought back to a bounded size instead of growing with every write of the day.
TEST_F(StoreDatabase, TheJournalStaysBoundedWhileReadsOverlapWrites)
{
    const std::filesystem::path journal = folder / "camp.sqlite-wal";
    std::atomic<bool> writing{true};
    std::atomic<std::uintmax_t> largest{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (writing)
                store->getAll({{"useModel", "Patient"}, {"useWhere", {{"status", 1}}}, {"useLimit", 20}});
        });
    std::thread watcher([&] {
        while (writing) {
            // The journal may not exist at a given moment. With an error code, file_size reports
            // that without throwing inside the thread.
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(journal, error);
            if (!error && size > largest)
                largest = size;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // Padding to make the journal grow quickly: 100 rounds of 40 patients carry about 8 MB in this
    // field alone.
    const std::string note(2000, 'n');
    for (int round = 0; round < 100; ++round)
        store->transaction([&] {
            for (int i = 0; i < 40; ++i)
                patient({{"patientName", "Journal " + std::to_string(round) + "-" + std::to_string(i)},
                         {"favourName", note}});
        });
    // Must come before the joins, since the readers and the watcher loop until it is false.
    writing = false;
    for (auto &reader : readers)
        reader.join();
    watcher.join();
    // 100 rounds leave about 40 MB of journal when nothing bounds it; the bound is 16 MB.
    EXPECT_LT(largest.load(), std::uintmax_t{24} << 20)
        << "database " << std::filesystem::file_size(folder / "camp.sqlite") << " bytes";
}

} // namespace

namespace {

// A camp's schema name goes into statements as a quoted identifier: anything but a plain name is
// refused before a connection is even tried.
TEST(PostgresStore, OpensOnlyPlainSchemaNames)
{
    // No server can answer at this address, so the type of the exception tells how far a call got:
    // invalid_argument from the name check, DatabaseError from connecting.
    const std::string nowhere = "host=/nonexistent-socket-folder dbname=none connect_timeout=1";
    for (const std::string name : {std::string(), std::string("Camp_1"), std::string("camp-1"),
                                   std::string("camp\"; DROP SCHEMA public; --"), std::string(64, 'a')})
        EXPECT_THROW(curavel::store::CampStore::openPostgres(nowhere, name), std::invalid_argument) << name;
    // A plain name gets as far as the connection, whose failure says what went wrong.
    try {
        // "camp_" and 58 zeros make 63 characters, the longest identifier PostgreSQL keeps whole;
        // the 64 letters in the list above are one too many.
        curavel::store::CampStore::openPostgres(nowhere, "camp_" + std::string(58, '0'));
        ADD_FAILURE() << "opened a store without a database";
    } catch (const curavel::store::DatabaseError &error) {
        EXPECT_NE(std::string(error.what()).find("connecting to the PostgreSQL database"), std::string::npos)
            << error.what();
    }
}

} // namespace
