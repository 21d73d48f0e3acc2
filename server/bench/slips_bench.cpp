// Medicine slips of a 50-prescription print batch: the time share/getPdf takes to answer the batch's
// document through the real server on loopback, the first time (rendered then) and once kept, in
// both reply forms (the PDF's bytes to a caller that accepts them, the list of byte values to every
// other), next to the render alone in this process and a common/getAll of the same 50 patients as
// references measured in the same run. Prints the median of several runs of each.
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
    // Both lookups are dereferenced unchecked: the camp must already hold an active distance
    // category and an active prescriber.
    const std::string category = store.findRaw("DistanceCategory", {{"status", 1}})->value("_id", "");
    const std::string prescriber = store.findRaw("Prescriber", {{"status", 1}})->value("_id", "");
    // Neither list may be empty, since the loop below picks from them by remainder of their size.
    const auto medicines = store.findAllRaw("MedicineInfo", {{"valueType", "CABIN MEDICINE"}});
    const auto posologies = store.findAllRaw("MedicineInfo", {{"valueType", "CABIN POSOLOGY"}});
    const char *const languages[] = {"HINDI", "PUNJABI", "ENGLISH"};
    // One transaction for the whole queue: the patients and their prescriptions appear together,
    // with one commit instead of several per patient.
    store.transaction([&] {
        // This has to come before the inserts, or it would mark the new patients as printed too.
        store.updateManyRaw("Patient", {{"rxWindow", 100}}, {{"isPrinted", true}}); // only the bench's queue
        for (int i = 0; i < count; ++i) {
            // Languages take turns: 50 patients give 17 in Hindi, 17 in Punjabi and 16 in English.
            // Token and prescription numbers run on from 5000, so the last of 50 is 5049.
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
            // Patient and prescription point at each other. The prescription needs the patient's
            // id first, so the link back can only be set once both exist.
            store.updateRaw("Patient", id, {{"currentPrescription", prescription}});
        }
    });
}

// Runs the work one call after another, timing each by itself, so a single slow run barely moves
// the result. Needs at least one run.
double medianMilliseconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // Seven runs give index 3, the fourth fastest; an even count takes the upper of the two middle
    // times.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int slipCount = argc > 1 ? std::atoi(argv[1]) : 50;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    bench::BenchServer server(2, [&](store::CampStore &store) { queuePatients(store, slipCount); });
    testing::HttpClient client(server.port());
    const testing::Headers headers = testing::bearer(server.token());
    // The reply's text as it arrives, not parsed: the time is the server's and the wire's.
    const auto post = [&](const char *endpoint, const Json &body, const testing::Headers &extra = {}) {
        // A copy for each call, so that an extra header such as Accept does not stay on for later
        // requests.
        testing::Headers all = headers;
        all.insert(all.end(), extra.begin(), extra.end());
        const testing::Answer answer = client.post(std::string("/curavel/_api/") + endpoint, body.dump(), all);
        // A failed request ends the benchmark, so no error reply is counted as a timing. Status 0
        // is printed as no reply.
        if (answer.status != 200) {
            std::fprintf(stderr, "%s failed: %s\n", endpoint, answer.status ? answer.raw.c_str() : "no reply");
            std::exit(1);
        }
        return answer.raw;
    };

    // The filter does not look at isPrinted, so patients already in window 100 match as well; the
    // limit leaves room for ten more than the batch, 60 for 50 slips.
    const Json patients = {{"useModel", "Patient"},
                           {"useWhere", {{"$and", {{{"rxWindow", 100}}, {{"status", 1}}}}}},
                           {"useSort", "tokenNo"},
                           {"useLimit", slipCount + 10}};
    const double readMs = medianMilliseconds(runs, [&] { post("common/getAll", patients); });
    // The batch is made once, outside any timing, and its id is parsed from the reply here because
    // post returns plain text.
    const std::string batchId = Json::parse(post("custom/createPrintBatch", {{"window", "100"}}))["data"];
    const Json document = {{"selectedType", "medicineSlip"}, {"batchId", batchId}};
    std::string listed, pdf;
    // A single run, and before the other getPdf calls: only the first request for the batch has to
    // render, and a second would already be answered from the kept document.
    const double firstMs = medianMilliseconds(1, [&] { listed = post("share/getPdf", document); });
    const double listedMs = medianMilliseconds(runs, [&] { listed = post("share/getPdf", document); });
    // The same kept document as above, so the difference from the byte list is the cost of the
    // reply's form. The last reply stays in pdf for the size printed below.
    const double bytesMs = medianMilliseconds(runs, [&] {
        pdf = post("share/getPdf", document, {{"Accept", "application/pdf"}});
    });
    // The slips are read from the batch stored by the server, so the render below works on the
    // same data as the requests, without HTTP or the store in its time.
    const Json batch = *server.demoCamp().findRaw("PrintBatch", {{"_id", batchId}});
    const std::vector<pdf::MedicineSlip> slips = batch["slips"];
    const double renderMs = medianMilliseconds(runs, [&] {
        pdf::renderMedicineSlips(slips, {"Bench", batch["createdAt"]});
    });

    std::printf("%zu slips in the batch, %zu PDF bytes, %zu bytes as the list of byte values; median of %d runs\n",
                slips.size(), pdf.size(), listed.size(), runs);
    std::printf("%-42s %9s %14s\n", "request", "ms", "× plain read");
    // The last column divides by the getAll median: with a plain read of 4 ms, a row of 10 ms
    // shows 2.50, and the first row shows 1.00.
    const auto row = [&](const char *name, double ms) { std::printf("%-42s %9.2f %14.2f\n", name, ms, ms / readMs); };
    row("common/getAll of the 50 patients", readMs);
    row("share/getPdf, first (rendered), byte list", firstMs);
    row("share/getPdf, kept, byte list", listedMs);
    row("share/getPdf, kept, application/pdf", bytesMs);
    row("render alone, in process", renderMs);
    return 0;
}
