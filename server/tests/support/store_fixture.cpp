/*
 * Gives each test a store of its own, on SQLite or PostgreSQL depending on whether testDatabase()
 * is empty. SetUp fixes the folder and schema, and reopen and connect reuse both to reach the same
 * data. The seeding helpers return the result of their insert, which later helpers take as a
 * reference, such as a level id for staff.
 */
#include "support/store_fixture.h"

#include "crypto/crypto_library.h"
#include "crypto/random_text.h"

#include <atomic>
#include <unistd.h>

namespace curavel::testing {

namespace {

// An empty schema selects the SQLite file in `folder`; any other value selects that schema in the
// test database.
std::unique_ptr<store::CampStore> openStore(const std::filesystem::path &folder, const std::string &schema)
{
    return schema.empty() ? store::CampStore::open(folder / "camp.sqlite")
                          : store::CampStore::openPostgres(testDatabase(), schema);
}

} // namespace

void StoreTest::SetUp()
{
    crypto::initialiseCryptoLibrary();
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, and the counter separates tests
    // within one. The removal below clears what an earlier process with the same id may have left.
    folder = std::filesystem::temp_directory_path() /
        ("curavel-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    schema = testDatabase().empty() ? "" : "store_" + crypto::randomHex(8);
    store = openStore(folder, schema);
    // Needs the open store, and patient() relies on the id it returns.
    defaultCategory = category("Local", 1, 100);
}

void StoreTest::TearDown()
{
    // The store is closed before its folder, which may hold the database file, is deleted.
    store.reset();
    std::filesystem::remove_all(folder);
}

void StoreTest::reopen()
{
    // Assigning alone would open the new store while the old one was still open; the reset makes
    // the old one close first.
    store.reset();
    store = openStore(folder, schema);
}

std::unique_ptr<store::Connection> StoreTest::connect() const
{
    return openCampDatabase(folder / "camp.sqlite", schema);
}

std::string StoreTest::accessLevel(const std::string &name, int kind)
{
    return store->insertRaw("AccessLevel", {{"accessName", name}, {"status", kind}});
}

std::string StoreTest::staff(const std::string &name, const std::string &contact, const std::string &levelId)
{
    return store->insertRaw("AdminStaff", {{"staffName", name}, {"staffContact", contact}, {"accessLevel", levelId}});
}

std::string StoreTest::category(const std::string &name, int fromNew, int toNew)
{
    return store->insertRaw("DistanceCategory",
                            {{"distanceCategory", name},
                             {"limitFromNew", fromNew},
                             {"limitToNew", toNew},
                             {"limitFromOld", 1},
                             {"limitToOld", 9}});
}

std::string StoreTest::doctor(const std::string &name) { return store->insertRaw("Doctor", {{"doctorName", name}}); }

std::string StoreTest::prescriber(const std::string &name, const std::string &cabinId)
{
    return store->insertRaw("Prescriber", {{"prescriberName", name}, {"cabinNumber", cabinId}});
}

Json StoreTest::patient(const Json &fields)
{
    Json form = {{"profileImage", ""},        {"patientName", "Asha Rani"}, {"favourOf", "D/O"},
                 {"favourName", "Mohan Lal"}, {"contactNo", "9876543210"},  {"patientDob", "1990-04-12"},
                 {"additionalContactNo", ""}, {"district", "Ludhiana"},     {"distanceCategory", defaultCategory}};
    // Given fields replace defaults of the same name, and unknown names are added. Passing
    // {"district": "Moga"} changes the district and leaves the other values alone.
    for (const auto &item : fields.items())
        form[item.key()] = item.value();
    return store->insertOne("Patient", form);
}

// Only a Refusal is caught, so any other exception reaches the test itself. When nothing is
// thrown, `status` is left untouched and the message is empty.
std::string StoreTest::refusal(const std::function<void()> &work, int *status)
{
    try {
        work();
    } catch (const Refusal &refused) {
        if (status)
            *status = refused.status;
        return refused.what();
    }
    ADD_FAILURE() << "expected a refusal";
    return {};
}

} // namespace curavel::testing
