// Times the patient lists of a large camp: 100,000 patients, the eight-field search and plain
// filtered pages. Run: cmake --build build --target benchmarks && build/server/bench/server_store_search_bench
// With CURAVEL_DATABASE set to a PostgreSQL connection string, the same camp is loaded there too
// (in a schema of its own, dropped after) and each case is timed on both engines.
#include "crypto/crypto_library.h"
#include "store/camp_store.h"
#include "store/postgres_db.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using curavel::store::CampStore;
using curavel::store::Json;

namespace {

constexpr int patients = 100'000;

// The text goes in as a pattern, not a literal, so characters such as a dot or a bracket keep
// their regular-expression meaning. The "i" option ignores case, which is why 'singh' finds
// "Singh".
Json regex(const std::string &text) { return {{"$regex", text}, {"$options", "i"}}; }

// Gives one condition per field under a single $or, so a record matches as soon as one field does
// but is ruled out only when all eight fail. A text with no hit is therefore the costly case.
Json search(const std::string &text)
{
    Json fields = Json::array();
    for (const char *field : {"patientName", "favourName", "contactNo", "additionalContactNo", "tokenNoDisplay",
                              "allocatedNoDisplay", "rxNoDisplay", "district"})
        fields.push_back({{field, regex(text)}});
    return {{"$or", fields}};
}

// The best of a few rounds: the machine is shared, and the best round is the one least disturbed.
template <typename Work>
double milliseconds(Work &&work, int rounds = 7)
{
    // Starts far above a real timing so the first round replaces it. The work runs once per round,
    // seven times by default, so it must be repeatable.
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Loads the camp into `store`, then times each case; prints the load time under `engine`.
std::vector<double> timeCases(CampStore &store, const char *engine, std::vector<std::string> &names)
{
    // The fixed seed gives the same draws on each call, so both engines are loaded with the same
    // names, contact numbers and districts.
    std::mt19937 random(7);
    // The loop below draws from these arrays with their lengths written out as 16, 9, 7 and 5.
    // Adding or removing an entry means changing the matching number there too.
    const char *first[] = {"Asha",  "Baldev", "Chandni", "Deepak",  "Ekta",   "Farhan",  "Gurpreet", "Harjit",
                           "Inder", "Jaspal", "Kiran",   "Lakhvir", "Manjit", "Navdeep", "Om",       "Parminder"};
    const char *last[] = {"Singh", "Kaur", "Sharma", "Verma", "Gill", "Sandhu", "Bains", "Dhillon", "Grewal"};
    const char *districts[] = {"Ludhiana", "Amritsar", "Moga", "Patiala", "Jalandhar", "Bathinda", "Sangrur"};
    const char *levels[] = {"PREREG", "TOKEN", "ALLOCATED", "PRESCRIBED", "VIDEOGRAPHY"};

    const auto loadStart = std::chrono::steady_clock::now();
    std::vector<std::string> categories;
    for (int i = 0; i < 4; ++i)
        categories.push_back(
            store.insertRaw("DistanceCategory", {{"distanceCategory", "Category " + std::to_string(i)}}));
    // One transaction spans the whole load, so the rows are committed together instead of one by
    // one. Its commit falls inside the measured load time.
    store.transaction([&] {
        // Remainders of i spread the kinds evenly: i = 1 is a NEW patient at level TOKEN, in
        // category 1, active, with token 2. Every third patient is OLD and every fiftieth
        // inactive, which leaves 65,333 active NEW ones, so page 100 of 500 (records 49,501 to
        // 50,000) is still full.
        for (int i = 0; i < patients; ++i) {
            // Tokens are unique among the active patients of a kind, as the unique indexes keep them.
            const int token = i + 1;
            store.insertRaw("Patient",
                            {{"patientType", i % 3 ? "NEW" : "OLD"},
                             {"patientLevel", levels[i % 5]},
                             {"patientName", std::string(first[random() % 16]) + " " + last[random() % 9]},
                             {"favourName", std::string(first[random() % 16]) + " " + last[random() % 9]},
                             {"contactNo", std::to_string(9000000000LL + random() % 999999999)},
                             {"district", districts[random() % 7]},
                             {"distanceCategory", categories[i % 4]},
                             {"tokenNo", token},
                             {"tokenNoDisplay", std::to_string(token)},
                             {"status", i % 50 ? 1 : 0}});
        }
    });
    const double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
    std::printf("%s: inserted %d patients in %.1f s\n", engine, patients, loadSeconds);

    // The sort is a Json value because the cases pass either a plain field name or an object with
    // a direction. Pages count from 1.
    const auto list = [&](const Json &where, const Json &sort, int limit, int page) {
        return store.getAll(
            {{"useModel", "Patient"}, {"useSort", sort}, {"useWhere", where}, {"useLimit", limit}, {"usePage", page}});
    };
    const Json newActive = {{"patientType", "NEW"}, {"status", 1}};
    // The doubled braces make each condition an object of its own and the list an array, as $and
    // needs. Plain pairs would merge into one object.
    const Json tokenedNew = {{"$and", {{{"patientType", "NEW"}}, {{"patientLevel", "TOKEN"}}, {{"status", 1}}}}};
    // Token 98765 belongs to i = 98764, an active NEW patient, so the '98765' search finds at
    // least that record. In the getOne case the highest match is i = 99996, the last multiple of
    // 12, with token 99997.
    const struct
    {
        const char *name;
        Json where;
        Json sort;
        int limit;
        int page;
    } cases[] = {
        {"New Patients, page 1 of 500 by name", newActive, "patientName", 500, 1},
        {"New Patients, page 100 of 500 by name", newActive, "patientName", 500, 100},
        {"Case Allocation, page 1 of 1000 by token", tokenedNew, "tokenNo", 1000, 1},
        {"search 'singh' on 8 fields, page 1 of 1000",
         {{"$and", {search("singh"), newActive}}},
         "patientName",
         1000,
         1},
        {"search '98765' on 8 fields (few hits)", {{"$and", {search("98765"), newActive}}}, "tokenNo", 1000, 1},
        {"search 'zzz' on 8 fields (no hit)", {{"$and", {search("zzz"), newActive}}}, "tokenNo", 1000, 1},
        {"search 'zzz', old or new (every patient)",
         {{"$and", {search("zzz"), {{"$or", {{{"patientType", "OLD"}}, {{"patientType", "NEW"}}}}}, {{"status", 1}}}}},
         "tokenNo",
         1000,
         1},
        {"last old token of a category (getOne)",
         {{"$and", {{{"distanceCategory", categories[0]}}, {{"patientType", "OLD"}}, {{"tokenNo", {{"$ne", 0}}}}}}},
         {{"tokenNo", -1}},
         1,
         1},
    };
    std::vector<double> times;
    // The caller passes the same vector for both engines, so the labels of the first run are
    // dropped here. The cases keep their order, so one index fits the names and both lists of
    // times.
    names.clear();
    for (const auto &c : cases) {
        std::size_t found = 0;
        // The count is the size of the returned page, not of all matches. Each round overwrites it
        // with the same query's result.
        times.push_back(milliseconds([&] { found = list(c.where, c.sort, c.limit, c.page)["docs"].size(); }));
        names.push_back(std::string(c.name) + " (" + std::to_string(found) + " records)");
    }
    return times;
}

} // namespace

int main()
{
    curavel::crypto::initialiseCryptoLibrary();
    // The process id keeps simultaneous runs apart. The tag names both the temporary folder and
    // the PostgreSQL schema.
    const std::string tag = "curavel_bench_" + std::to_string(::getpid());
    const auto folder = std::filesystem::temp_directory_path() / tag;
    std::filesystem::create_directories(folder);
    std::vector<std::string> names;
    std::vector<double> onSqlite;
    {
        // The inner block ends the store's life before PostgreSQL is timed and before the folder
        // is removed.
        const auto store = CampStore::open(folder / "camp.sqlite");
        onSqlite = timeCases(*store, "SQLite", names);
    }
    const char *database = std::getenv("CURAVEL_DATABASE");
    // Stays empty when no database is set, so the printing below must test for the database before
    // indexing it.
    std::vector<double> onPostgres;
    if (database) {
        const auto store = CampStore::openPostgres(database, tag);
        onPostgres = timeCases(*store, "PostgreSQL", names);
        curavel::store::PostgresConnection(database, tag).execute("DROP SCHEMA " + tag + " CASCADE");
    }
    std::printf("%-62s %9s", "case", "SQLite ms");
    if (database)
        std::printf(" %13s %7s", "PostgreSQL ms", "ratio");
    std::printf("\n");
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The ratio after it is PostgreSQL time over SQLite time: 2.00 means PostgreSQL took twice
        // as long.
        std::printf("%-62s %9.1f", names[i].c_str(), onSqlite[i]);
        if (database)
            std::printf(" %13.1f %7.2f", onPostgres[i], onPostgres[i] / onSqlite[i]);
        std::printf("\n");
    }
    // Only the variable's presence counts, so even an empty value keeps the folder. The PostgreSQL
    // schema is dropped either way.
    if (!std::getenv("KEEP_BENCH_DB"))
        std::filesystem::remove_all(folder);
    else
        std::printf("kept %s\n", folder.c_str());
}
