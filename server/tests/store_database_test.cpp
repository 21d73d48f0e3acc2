#include "support/store_fixture.h"

#include <sqlite3.h>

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
        store.reset();
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "camp.sqlite").c_str(), &db), SQLITE_OK);
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        reopen();
    }
};

TEST_F(StoreDatabase, ReopeningKeepsRecordsAndAddsMissingColumnsWithTheirDefault)
{
    const auto caseTaker = doctor("Dr. Mehta");
    outside("ALTER TABLE Doctor DROP COLUMN profileImage; PRAGMA user_version = 1;");
    const Json again = store->getOne({{"useModel", "Doctor"}, {"useWhere", {{"_id", caseTaker}}}});
    EXPECT_EQ(again["doctorName"], "Dr. Mehta");
    EXPECT_EQ(again["profileImage"], "");
}

TEST_F(StoreDatabase, RefusesAFileFromANewerServer)
{
    store.reset();
    {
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

    store->transaction([&] {
        doctor("Outer");
        try {
            store->transaction([&] {
                doctor("Inner");
                patient({{"distanceCategory", ""}}); // refused
            });
        } catch (const curavel::Refusal &) {
        }
    });
    const auto doctors = store->findAllRaw("Doctor", Json::object());
    ASSERT_EQ(doctors.size(), 1u);
    EXPECT_EQ(doctors[0]["doctorName"], "Outer");
}

TEST_F(StoreDatabase, ManyThreadsWriteAndReadAtOnce)
{
    constexpr int threads = 4;
    constexpr int each = 25;
    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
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
    EXPECT_EQ(store->getAll({{"useModel", "Doctor"}})["docs"].size(), static_cast<std::size_t>(threads * each));
}

} // namespace
