/*
 * Writes untokened patients straight into a camp store, has threads request their tokens over
 * HTTP, then counts the numbers held more than once. The list of patient and category ids from the
 * first step feeds the other two, and the count reads the store, so it belongs after tokenAtDesks
 * has returned. The threads share that list read-only and write only to two atomic counters.
 */
#include "token_desks.h"

#include "support/http_client.h"
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace curavel::bench {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

std::vector<WaitingPatient> waitingPatients(store::CampStore &store, int count, long long firstToken)
{
    const std::string label = "Bench " + std::to_string(firstToken);
    // From 10000, Near spans 10000 to 19999 and Far 20000 to 29999, so the next load in the same
    // camp must start at 30000 or later.
    const std::string categories[] = {
        store.insertRaw(
            "DistanceCategory",
            {{"distanceCategory", label + " Near"}, {"limitFromNew", firstToken}, {"limitToNew", firstToken + 9999}}),
        store.insertRaw("DistanceCategory",
                        {{"distanceCategory", label + " Far"},
                         {"limitFromNew", firstToken + 10000},
                         {"limitToNew", firstToken + 19999}})};
    std::vector<WaitingPatient> patients;
    store.transaction([&] {
        for (int i = 0; i < count; ++i) {
            const std::string &category = categories[i % 2];
            patients.emplace_back(store.insertRaw("Patient",
                                                  {{"patientType", "NEW"},
                                                   {"patientName", label + " Patient " + std::to_string(i)},
                                                   {"distanceCategory", category}}),
                                  category);
        }
    });
    return patients;
}

DeskRun tokenAtDesks(int port, const std::string &token, const std::vector<WaitingPatient> &patients, int desks)
{
    std::atomic<int> assigned = 0, refused = 0;
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d] {
            testing::HttpClient desk(port);
            const testing::Headers headers = testing::bearer(token);
            // With 16 desks, desk 3 takes patients 3, 19, 35 and so on, so no patient is sent
            // twice.
            for (std::size_t i = d; i < patients.size(); i += desks) {
                const Json body = {{"patientId", patients[i].first}, {"distanceCategoryId", patients[i].second}};
                const testing::Answer answer =
                    desk.post("/curavel/_api/custom/assignTokenNewPatient", body.dump(), headers);
                // Any status but 200 counts as refused and is not retried.
                ++(answer.status == 200 ? assigned : refused);
            }
        });
    for (auto &thread : threads)
        thread.join();
    return {assigned, refused, std::chrono::duration<double>(Clock::now() - start).count()};
}

int duplicateTokens(store::CampStore &store, const std::vector<WaitingPatient> &patients)
{
    std::map<long long, int> holders;
    // A missing or zero token number means none was assigned and is left out.
    for (const auto &[id, category] : patients)
        if (const long long number = store.findRaw("Patient", {{"_id", id}})->value("tokenNo", 0LL))
            ++holders[number];
    int duplicates = 0;
    // Three patients sharing one number add 2.
    for (const auto &[number, count] : holders)
        duplicates += count - 1;
    return duplicates;
}

} // namespace curavel::bench
