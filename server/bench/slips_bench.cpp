// Medicine slips of a 50-prescription print batch: the time share/getPdf takes to answer the batch's
// document through the real server on loopback (render, and the reply's byte list), next to the
// render alone in this process and a common/getAll of the same 50 patients as references measured in
// the same run. Prints the median of several runs of each.
//
//   cmake --build build --target benchmarks && build/server/bench/server_slips_bench [slips] [runs]
#include "bench_server.h"
#include "pdf/slip_document.h"

#include "support/http_client.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace curavel;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

namespace {

// Patients queued at window 1, each with a prescription in one of the three languages.
void queuePatients(store::CampStore &store, int count)
{
    // Both lookups are dereferenced at once, so the store must already hold a category and a
    // prescriber with status 1 before the queue is built.
    const std::string category = store.findRaw("DistanceCategory", {{"status", 1}})->value("_id", "");
    const std::string prescriber = store.findRaw("Prescriber", {{"status", 1}})->value("_id", "");
    const auto medicines = store.findAllRaw("MedicineInfo", {{"valueType", "CABIN MEDICINE"}});
    const auto posologies = store.findAllRaw("MedicineInfo", {{"valueType", "CABIN POSOLOGY"}});
    const char *const languages[] = {"HINDI", "PUNJABI", "ENGLISH"};
    // Each patient is written in three steps (patient, prescription, link back), and one
    // transaction around the loop keeps the queue from being left half linked.
    store.transaction([&] {
        store.updateManyRaw("Patient", {{"rxWindow", 100}}, {{"isPrinted", true}}); // only the bench's queue
        for (int i = 0; i < count; ++i) {
            // Numbers start at 5000, so 50 slips run from 5000 to 5049. The languages take turns
            // by i % 3, which gives 17 Hindi, 17 Punjabi and 16 English slips.
            const std::string id = store.insertRaw("Patient",
                                                   {{"patientName", "Bench Patient " + std::to_string(i)},
                                                    {"favourOf", "S/O"},
                                                    {"favourName", "Bench Father"},
                                                    {"patientDob", "1960-05-01T00:00:00.000Z"},
                                                    {"district", "ludhiana"},
                                                    {"distanceCategory", category},
                                                    {"preferredLanguage", languages[i % 3]},
                                                    {"patientLevel", "PRESCRIBED"},
                                                    {"tokenNo", 5000 + i},
                                                    {"tokenNoDisplay", std::to_string(5000 + i)},
                                                    {"rxWindow", 100},
                                                    {"rxSeries", 5000 + i},
                                                    {"rxNoDisplay", std::to_string(5000 + i)},
                                                    {"prescribedBy", prescriber},
                                                    {"isPrinted", false},
                                                    {"isVideoGraphyRequired", false}});
            // The prescription stores the patient's id, so the patient has to be inserted first.
            // Medicines and posologies wrap around their lists when there are more slips than
            // entries.
            const std::string prescription =
                store.insertRaw("Prescription",
                                {{"campSeries", "C7"},
                                 {"patientId", id},
                                 {"visitDetails", "Knee pain"},
                                 {"specialInstructions", "Avoid coffee and raw onion with the medicine"},
                                 {"cabinMedicine", medicines[i % medicines.size()]["_id"]},
                                 {"cabinPotency", "200"},
                                 {"cabinPosology", posologies[i % posologies.size()]["_id"]},
                                 {"prescribedBy", prescriber}});
            // The reverse link can only be set now, because the prescription's id did not exist
            // when the patient was inserted.
            store.updateRaw("Patient", id, {{"currentPrescription", prescription}});
        }
    });
}

// Runs the work back to back and keeps each duration, so one slow run moves the result far less
// than it would move an average. It needs at least one run, as the result is picked out of the
// list.
double medianMilliseconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // Seven runs give index 3, the fourth smallest. An even count takes the upper of the two
    // middle values: six runs also give index 3.
    return times[times.size() / 2];
}

} // namespace

// The order matters: the seeded queue is read first, then made into one batch, whose document is
// timed through the server. The same stored slips are then rendered here, so both timings cover
// identical content.
int main(int argc, char **argv)
{
    const int slipCount = argc > 1 ? std::atoi(argv[1]) : 50;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    bench::BenchServer server(2, [&](store::CampStore &store) { queuePatients(store, slipCount); });
    testing::HttpClient client(server.port());
    const testing::Headers headers = testing::bearer(server.token());
    // The reply's text as it arrives, not parsed: the time is the server's and the wire's.
    const auto post = [&](const char *endpoint, const Json &body) {
        // The body is serialised inside the call, so that small cost is part of each timed
        // request.
        const testing::Answer answer = client.post(std::string("/curavel/_api/") + endpoint, body.dump(), headers);
        // Any status but 200 ends the program, so a failed request cannot enter a median as a fast
        // run. Status 0 is reported as no reply.
        if (answer.status != 200) {
            std::fprintf(stderr, "%s failed: %s\n", endpoint, answer.status ? answer.raw.c_str() : "no reply");
            std::exit(1);
        }
        return answer.raw;
    };

    // The limit leaves ten records to spare: 50 slips ask for up to 60, so the page size does not
    // cut the list.
    const Json patients = {{"useModel", "Patient"},
                           {"useWhere", {{"$and", {{{"rxWindow", 100}}, {{"status", 1}}}}}},
                           {"useSort", "tokenNo"},
                           {"useLimit", slipCount + 10}};
    const double readMs = medianMilliseconds(runs, [&] { post("common/getAll", patients); });
    // The batch is created once, outside the timing, and every getPdf run then asks for this same
    // id.
    const std::string batchId = Json::parse(post("custom/createPrintBatch", {{"window", "100"}}))["data"];
    std::string reply;
    // Each run overwrites the reply, and the last one is kept for the size figures below.
    const double documentMs = medianMilliseconds(runs, [&] {
        reply = post("share/getPdf", {{"selectedType", "medicineSlip"}, {"batchId", batchId}});
    });
    // The PDF travels as a JSON list of byte values, so the number of elements is the PDF's size.
    // The reply's text is longer, since a byte such as 255 takes three digits and a comma.
    const std::size_t bytes = Json::parse(reply)["data"]["pdfServerBuffer"]["data"].size();
    const Json batch = *server.demoCamp().findRaw("PrintBatch", {{"_id", batchId}});
    // Converting the stored slips from JSON happens before the clock starts, so the reference
    // figure holds rendering only.
    const std::vector<pdf::MedicineSlip> slips = batch["slips"];
    const double renderMs = medianMilliseconds(runs, [&] {
        pdf::renderMedicineSlips(slips, {"Bench", batch["createdAt"]});
    });

    std::printf("%zu slips in the batch, %zu PDF bytes (%zu reply bytes), median of %d runs\n", slips.size(), bytes,
                reply.size(), runs);
    std::printf("%-14s %14s %18s\n", "share/getPdf", "render alone", "getAll of patients");
    // The first figure less the second is roughly what the request costs beyond rendering;
    // roughly, because each is a median of its own runs.
    std::printf("%11.1f ms %11.1f ms %15.1f ms\n", documentMs, renderMs, readMs);
    return 0;
}
