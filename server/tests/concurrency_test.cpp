// Many staff on one camp at once: writers add and change patients while readers search and load
// lists. Built with ThreadSanitizer (scripts/test-sanitized tsan), it shows the server's threads
// share nothing unguarded.
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace curavel::testing;

namespace {

// Runs four writer and four reader threads against one server with a shared admin token. Each
// writer inserts a patient, looks him up by contact number to learn his id, and moves him to
// another district, while the readers query the same patients by name and district. Threads only
// count bad answers; after all have joined, the main thread checks that count and then that no
// insert or update was lost.
TEST(Concurrency, WritersAndReadersShareOneCamp)
{
    constexpr int writers = 4;
    constexpr int readers = 4;
    constexpr int rounds = 8;
    TestCampServer server;
    const std::string token = server.loginAdmin();
    const std::string category = server.demoStore().findRaw("DistanceCategory", {{"status", 1}})->value("_id", "");
    // Atomic because all eight threads may add to it.
    std::atomic<int> failures{0};
    // Hands the answer back, so a call can be checked and its body used in one expression, as the
    // lookup below does.
    const auto expectOk = [&](const Answer &answer) {
        if (answer.status != 200)
            ++failures;
        return answer;
    };

    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            for (int r = 0; r < rounds; ++r) {
                // Unique per writer and round while rounds stay below 1000: writer 3 in round 7
                // gets "9710003007". The lookup that follows relies on this to find its own
                // patient.
                const std::string contact = "97" + std::to_string(10'000'000 + w * 1000 + r);
                expectOk(server.post("common/insertOne",
                                     {{"useModel", "Patient"},
                                      {"useMessage", "Patient Info"},
                                      {"useData",
                                       {{"patientName", "Writer " + std::to_string(w)},
                                        {"favourOf", "S/O"},
                                        {"favourName", "Round " + std::to_string(r)},
                                        {"contactNo", contact},
                                        {"patientDob", "1980-01-01"},
                                        {"district", "ludhiana"},
                                        {"distanceCategory", category}}}},
                                     token));
                const Answer added = expectOk(server.post(
                    "common/getOne", {{"useModel", "Patient"}, {"useWhere", {{"contactNo", contact}}}}, token));
                // Without a patient there is no id to update. The round is skipped, and the final
                // count then falls short even if the status was 200.
                if (!added.body["data"].is_object())
                    continue;
                expectOk(server.put("common/updateOne",
                                    {{"useModel", "Patient"},
                                     {"useMessage", "Patient Info"},
                                     {"useData", {{"district", "moga"}}},
                                     {"useUpdateWhere", added.body["data"]["_id"]}},
                                    token));
            }
        });
    for (int r = 0; r < readers; ++r)
        threads.emplace_back([&] {
            for (int i = 0; i < rounds; ++i) {
                // The pattern is lower case and matches "Writer 0" through the "i" option. At most
                // 32 such patients exist, so the limit of 50 holds them all.
                expectOk(server.post("common/getAll",
                                     {{"useModel", "Patient"},
                                      {"useWhere", {{"patientName", {{"$regex", "writer"}, {"$options", "i"}}}}},
                                      {"useSort", "patientName"},
                                      {"useLimit", 50},
                                      {"usePage", 1}},
                                     token));
                // The last query filters on the district the writers are setting, so it reads rows
                // while they change.
                expectOk(server.post("common/getMultipleAll",
                                     {{"useData",
                                       {{{"useModel", "Doctor"}, {"useWhere", {{"status", 1}}}},
                                        {{"useModel", "DistanceCategory"}, {"useWhere", {{"status", 1}}}},
                                        {{"useModel", "Patient"}, {"useWhere", {{"district", "moga"}}}}}}},
                                     token));
            }
        });
    for (auto &thread : threads)
        thread.join();

    EXPECT_EQ(failures, 0);
    const Answer moved = server.post(
        "common/getAll", {{"useModel", "Patient"}, {"useWhere", {{"district", "moga"}, {"favourOf", "S/O"}}}}, token);
    ASSERT_EQ(moved.status, 200);
    std::size_t written = 0;
    // Other patients may live in this district too, so only names with the writers' prefix are
    // counted.
    for (const auto &patient : moved.body["data"]["docs"])
        written += patient["patientName"].get<std::string>().starts_with("Writer ") ? 1 : 0;
    // 4 writers times 8 rounds makes 32, each inserted in one district and found in the other.
    EXPECT_EQ(written, static_cast<std::size_t>(writers * rounds));
}

} // namespace
