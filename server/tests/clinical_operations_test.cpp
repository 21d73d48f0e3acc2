// The clinical desks over HTTP: videography after a prescription, direct prescriptions from the
// timeline, and who may write a repeat prescription.
#include "support/test_camp_server.h"
#include "tenancy/access_level.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace curavel;
using namespace curavel::testing;

namespace {

// Drives a test camp server over HTTP and checks each answer against what the camp's store then
// holds. The fixture seeds patients straight into the store, signs tokens with chosen pages and
// activities, and posts requests as a desk would. Patient lists are read back through the server
// with the client's own filters, while single records are read raw from the store. Refusals are
// checked twice, by status or message and by the records being left unchanged.
const char *const kLimited = "NotAcceptableError: Limited Access!";

// GoogleTest builds a new fixture object for each test, so each one starts its own server. The
// members initialise in declaration order and must keep it: `store` and the tokens need `server`,
// and `category` needs `store`.
class ClinicalOperationsTest : public ::testing::Test
{
protected:
    TestCampServer server;
    store::CampStore &store = server.demoStore();
    const std::string category = store.findRaw("DistanceCategory", {{"status", 1}})->value("_id", "");
    const std::string reader = server.tokenForLevel(tenancy::pageControls({}, true),
                                                    tenancy::activityControls({}, 0, 0, true), tenancy::Administrator);
    const std::string videographyDesk = tokenFor({"videography"}, {}, tenancy::Custom);

    std::string tokenFor(const std::vector<std::string> &pages, const std::vector<std::string> &activities, int kind)
    {
        return server.tokenForLevel(tenancy::pageControls(pages), tenancy::activityControls(activities, 0, 0), kind);
    }
    // Dereferences the lookup without checking it, so the id must belong to an existing record.
    Json stored(const std::string &model, const std::string &id) { return *store.findRaw(model, {{"_id", id}}); }
    std::string patient(const Json &fields)
    {
        Json document = {{"patientName", "Tested Patient"}, {"distanceCategory", category}, {"status", 1}};
        // Fields given by the caller win over the defaults above, so a test names only what
        // matters to it; passing patientName, for example, replaces "Tested Patient".
        document.update(fields);
        return store.insertRaw("Patient", document);
    }
    // A patient the cabin sent to videography, waiting at window 100 once filmed.
    std::string waitingForVideography(const std::string &name)
    {
        // These values already satisfy the window 100 filter except for isVideoGraphyRequired, so
        // the patient shows up at the window as soon as that flag is cleared.
        return patient({{"patientName", name},
                        {"patientLevel", "PRESCRIBED"},
                        {"rxSeries", 0},
                        {"rxWindow", 100},
                        {"isPrinted", false},
                        {"isVideoGraphyRequired", true}});
    }
    Answer videography(const std::string &patientId, const std::string &token, bool filmed = true,
                       const std::string &series = "C7")
    {
        Json body = {{"patientId", patientId}, {"campSeries", series}};
        // A yes is sent by leaving rejectToken out altogether; the key travels only with a no.
        if (!filmed)
            body["rejectToken"] = true;
        return server.post("custom/assignedVideographyTokenNo", body, token);
    }
    // The names a patient list shows for `where` (the client's own filters).
    std::set<std::string> listed(const Json &where)
    {
        const Answer answer = server.post("common/getAll", {{"useModel", "Patient"}, {"useWhere", where}}, reader);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function returning
        // void.
        EXPECT_EQ(answer.status, 200) << answer.raw;
        // A set drops the order of the rows and merges equal names, so patients a test wants to
        // tell apart need different names.
        std::set<std::string> names;
        for (const Json &row : answer.body["data"]["docs"])
            names.insert(row["patientName"]);
        return names;
    }
    std::set<std::string> videographyList()
    {
        return listed({{"$and", {{{"isVideoGraphyRequired", true}}, {{"status", 1}}}}});
    }
    std::set<std::string> window100()
    {
        // Each $or accepts a flag that is false or absent, so a patient whose record never had the
        // flag is listed as well.
        return listed(
            {{"$and",
              {{{"rxWindow", 100}},
               {{"status", 1}},
               {{"$or", {{{"isVideoGraphyRequired", false}}, {{"isVideoGraphyRequired", {{"$exists", false}}}}}}},
               {{"$or", {{{"isPrinted", false}}, {{"isPrinted", {{"$exists", false}}}}}}}}}});
    }
};

TEST_F(ClinicalOperationsTest, VideographyYesOrNoSendsThePatientOnToHisWindow)
{
    // A cabin prescribes with videography: the patient waits at the videography desk, not at a window.
    const std::string cabin = tokenFor({"caseAllocated"}, {}, tenancy::Cabin);
    // The prescriber is tied to the cabin by storing the id from the cabin's own token as its
    // cabinNumber.
    const std::string cabinId = tokenClaims(cabin)["_id"];
    const std::string prescriber =
        store.insertRaw("Prescriber", {{"prescriberName", "Dr. Film"}, {"cabinNumber", cabinId}});
    const std::string filmed = patient({{"patientName", "Filmed"}, {"patientLevel", "ALLOCATED"}});
    const Answer saved = server.post("custom/savePatientPrescription",
                                     {{"patientId", filmed},
                                      {"prescribedBy", prescriber},
                                      {"campSeries", "C7"},
                                      {"visitDetails", "Tremor"},
                                      {"complaints", ""},
                                      {"specialInstructions", ""},
                                      {"isVideoGraphyRequired", true},
                                      {"videoGraphyRemarks", "Film the hands"},
                                      {"isRepeat", false}},
                                     cabin);
    ASSERT_EQ(saved.status, 200) << saved.raw;
    store.updateRaw("Patient", filmed, {{"rxWindow", 100}}); // the window is the camp's turn; pin it
    const std::string refused = waitingForVideography("Not Filmed");
    // One patient arrived here through the cabin's prescription and the other was seeded directly;
    // the list must treat them alike.
    EXPECT_EQ(videographyList(), (std::set<std::string>{"Filmed", "Not Filmed"}));
    // The patient is already pinned to window 100, so only the pending videography keeps him off
    // its list.
    EXPECT_FALSE(window100().contains("Filmed"));

    const Answer yes = videography(filmed, videographyDesk);
    ASSERT_EQ(yes.status, 200) << yes.raw;
    EXPECT_EQ(yes.body["message"], "Videography Token # 001 Assigned To Filmed");
    const Json afterYes = stored("Patient", filmed);
    EXPECT_EQ(afterYes["patientLevel"], "VIDEOGRAPHY");
    EXPECT_EQ(afterYes["videographyTokenNo"], 1);
    EXPECT_NE(afterYes["videoAt"], "1970-01-01T00:00:00.000Z");
    // The prescription still says what the cabin asked for.
    EXPECT_EQ(stored("Prescription", afterYes["currentPrescription"])["isVideoGraphyRequired"], true);

    // A no takes no number: the patient keeps token 0 and stays PRESCRIBED, yet he leaves the
    // videography list just as the filmed one does.
    const Answer no = videography(refused, videographyDesk, false);
    ASSERT_EQ(no.status, 200) << no.raw;
    EXPECT_EQ(no.body["message"], "Videography Not Performed For Not Filmed");
    const Json afterNo = stored("Patient", refused);
    EXPECT_EQ(afterNo["patientLevel"], "PRESCRIBED");
    EXPECT_EQ(afterNo["videographyTokenNo"], 0);

    EXPECT_TRUE(videographyList().empty());
    EXPECT_TRUE(window100().contains("Filmed"));
    EXPECT_TRUE(window100().contains("Not Filmed"));
    // "Last Videography" of the side panel lists the filmed new patient only.
    const std::set<std::string> lastFilmed =
        listed({{"$and", {{{"patientType", "NEW"}}, {{"status", 1}}, {{"patientLevel", "VIDEOGRAPHY"}}}}});
    EXPECT_EQ(lastFilmed, std::set<std::string>{"Filmed"});

    // What a desk cannot do leaves the patient as he is.
    struct Case
    {
        std::string patientId;
        bool filmed;
        // The expected text without its "NotAcceptableError: " prefix, which the loop adds.
        std::string series, message;
    };
    const std::string stale = waitingForVideography("Stale Series");
    // Each row has its own reason to fail: two patients already answered, one who was never sent
    // to videography, one waiting but posted with series C6 instead of C7, and a well-formed id
    // that matches nobody. The refused patient counts as recorded although his token number is 0.
    const Case cases[] = {
        {filmed, true, "C7", "Videography Already Recorded"},
        {refused, true, "C7", "Videography Already Recorded"},
        {patient({{"patientLevel", "PRESCRIBED"}}), false, "C7", "This Patient Is Not Waiting For Videography"},
        {stale, true, "C6", "Camp Series Changed, Reload"},
        {"000000000000000000000000", true, "C7", "Patient Not Found"},
    };
    for (const Case &c : cases) {
        const Answer answer = videography(c.patientId, videographyDesk, c.filmed, c.series);
        EXPECT_EQ(answer.status, 406) << c.message;
        EXPECT_EQ(answer.body["message"], "NotAcceptableError: " + c.message);
    }
    // The second attempt must not have given the filmed patient a new number.
    EXPECT_EQ(stored("Patient", filmed)["videographyTokenNo"], 1);
    EXPECT_EQ(stored("Patient", stale)["isVideoGraphyRequired"], true);
    // The stale patient is still waiting and the default series C7 is valid for him, so the
    // missing videography page is the one thing left to refuse the request.
    EXPECT_EQ(videography(stale, tokenFor({"pharmacyWindow1"}, {}, tenancy::Custom)).body["message"], kLimited);
}

TEST_F(ClinicalOperationsTest, ConcurrentDesksNeverShareAVideographyNumber)
{
    constexpr int desks = 2;
    constexpr int perDesk = 6;
    // An old patient registered in an earlier series counts in the running one.
    const std::string earlier = patient({{"patientType", "OLD"},
                                         {"campSeries", "C5"},
                                         {"patientLevel", "PRESCRIBED"},
                                         {"isVideoGraphyRequired", true}});
    // Filmed in the running series, this patient takes number 1, so the queue below has to start
    // at 2.
    ASSERT_EQ(videography(earlier, videographyDesk).status, 200);
    std::vector<std::vector<std::string>> waiting(desks);
    for (auto &desk : waiting)
        for (int i = 0; i < perDesk; ++i)
            desk.push_back(waitingForVideography("Queued"));
    // Sized before the threads start, so each desk appends to its own inner vector and no lock is
    // needed.
    std::vector<std::vector<Answer>> answers(desks);
    std::vector<std::thread> threads;
    // `d` is copied because the loop goes on changing it, and the token is made on the main thread
    // while the lambda is built. The vectors are captured by reference and outlive the threads,
    // which are joined below.
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d, token = tokenFor({"videography"}, {}, tenancy::Custom)] {
            for (const std::string &id : waiting[d])
                answers[d].push_back(videography(id, token));
        });
    for (auto &thread : threads)
        thread.join();

    // A number given out twice would collapse here and leave fewer than 12 entries.
    std::set<long long> numbers;
    for (int d = 0; d < desks; ++d)
        for (int i = 0; i < perDesk; ++i) {
            ASSERT_EQ(answers[d][i].status, 200) << answers[d][i].raw;
            const long long number = stored("Patient", waiting[d][i])["videographyTokenNo"];
            numbers.insert(number);
            // The message pads numbers to three digits: 9 gives "00" + "9" = "009" and 10 gives
            // "0" + "10" = "010". The two cases cover numbers up to 99, and this test reaches 13.
            EXPECT_TRUE(answers[d][i].body["message"].get<std::string>().starts_with(
                "Videography Token # " + std::string(number < 10 ? "00" : "0") + std::to_string(number)));
        }
    // Twelve different numbers with a lowest of 2 and a highest of 1 + 2 * 6 = 13 can only be 2 to
    // 13 without a gap.
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(desks * perDesk));
    EXPECT_EQ(*numbers.begin(), 2);
    EXPECT_EQ(*numbers.rbegin(), 1 + desks * perDesk);
}

TEST_F(ClinicalOperationsTest, ADirectPrescriptionIsKeptOutsideTheTokenFlow)
{
    const std::string desk = tokenFor({"SearchAll"}, {"allow_new_timeline_prescription"}, tenancy::Custom);
    const std::string recorded = store.findRaw("Prescriber", {{"status", 1}})->value("_id", "");
    // Needs a second active prescriber in the demo camp. The request names this one while the
    // patient's record names the first, which shows whose name the server keeps.
    const std::string other =
        store.findRaw("Prescriber", {{"status", 1}, {"_id", {{"$ne", recorded}}}})->value("_id", "");
    const std::string medicine = store.findRaw("MedicineInfo", {{"valueType", "CABIN MEDICINE"}})->value("_id", "");
    const std::string posology = store.findRaw("MedicineInfo", {{"valueType", "CABIN POSOLOGY"}})->value("_id", "");
    // Builds a request that is accepted as it stands, so each refusal below can spoil it with a
    // single change.
    const auto body = [&](const std::string &id) {
        return Json{{"cabinMedicine", medicine},      {"cabinPotency", "200"},
                    {"cabinPosology", posology},      {"specialInstructions", "Weekly"},
                    {"complaints", "Cough at night"}, {"visitDetails", "Dry cough"},
                    {"prescribedBy", other},          {"patientId", id},
                    {"campSeries", "DIRECT"}};
    };

    // Series 40, window 100 and a printed slip differ from a freshly seeded patient, so a direct
    // prescription that reset the token flow would show in the comparison.
    const std::string id = patient({{"patientType", "OLD"},
                                    {"patientLevel", "PRESCRIBED"},
                                    {"prescribedBy", recorded},
                                    {"rxSeries", 40},
                                    {"rxWindow", 100},
                                    {"isPrinted", true}});
    const Json before = stored("Patient", id);
    const Answer saved = server.post("custom/saveDirectPrescription", body(id), desk);
    ASSERT_EQ(saved.status, 200) << saved.raw;
    EXPECT_EQ(saved.body["message"], "Direct Prescription Saved For Tested Patient");
    const Json after = stored("Patient", id);
    // The complaints are carried over to the patient's record, unlike the token flow fields
    // compared next.
    EXPECT_EQ(after["complaints"], "Cough at night");
    for (const char *key : {"patientLevel", "rxSeries", "rxWindow", "isPrinted", "tokenNo", "currentPrescription",
                            "lastPrescribed", "isVideoGraphyRequired"})
        EXPECT_EQ(after.value(key, Json()), before.value(key, Json())) << key; // hidden keys may be absent

    // The timeline lists it, under the patient's recorded prescriber.
    const Answer timeline = server.post("common/getAll",
                                        {{"useModel", "Prescription"},
                                         {"useWhere", {{"$and", {{{"patientId", id}}, {{"status", 1}}}}}},
                                         {"useSort", {{"createdAt", -1}}}},
                                        reader);
    ASSERT_EQ(timeline.status, 200) << timeline.raw;
    ASSERT_EQ(timeline.body["data"]["docs"].size(), 1u);
    const Json shown = timeline.body["data"]["docs"][0];
    EXPECT_EQ(shown["campSeries"], "DIRECT");
    EXPECT_EQ(shown["visitDetails"], "Dry cough");
    // The request sent the medicine as a plain id; the list returns it as an object holding that
    // id.
    EXPECT_EQ(shown["cabinMedicine"]["_id"], medicine);
    EXPECT_EQ(shown["isVideoGraphyRequired"], false);
    // The stored prescriber is the patient's recorded one, not the `other` sent in the request.
    EXPECT_EQ(stored("Prescription", shown["_id"])["prescribedBy"], recorded);

    struct Case
    {
        const char *what;
        std::string patientId;
        // Laid over the valid body; an empty object changes nothing, for the row where the patient
        // himself is the reason.
        Json change;
        std::string message;
    };
    const std::string unrecorded = patient({{"patientType", "OLD"}});
    const Case cases[] = {
        {"no recorded prescriber", unrecorded, Json::object(),
         "This Patient Has No Recorded Prescriber; Set One In The Patient's Edit Form"},
        {"no visit details", id, {{"visitDetails", ""}}, "Visit Details Required"},
        {"the camp's series", id, {{"campSeries", "C7"}}, "A Direct Prescription Is Saved In The Series DIRECT"},
        {"medicine without potency", id, {{"cabinPotency", ""}}, "Cabin Potency Required"},
    };
    for (const Case &c : cases) {
        Json refusedBody = body(c.patientId);
        refusedBody.update(c.change);
        const Answer answer = server.post("custom/saveDirectPrescription", refusedBody, desk);
        EXPECT_EQ(answer.status, 406) << c.what;
        EXPECT_EQ(answer.body["message"], "NotAcceptableError: " + c.message) << c.what;
    }
    // Refusals store nothing: no prescription for the unrecorded patient, and for the other just
    // the one saved earlier.
    EXPECT_EQ(store.findAllRaw("Prescription", {{"patientId", unrecorded}}).size(), 0u);
    EXPECT_EQ(store.findAllRaw("Prescription", {{"patientId", id}}).size(), 1u);
    EXPECT_EQ(stored("Patient", unrecorded)["complaints"], "");
}

TEST_F(ClinicalOperationsTest, ARepeatNeedsTheRepeatPermission)
{
    const std::string prescriber = store.findRaw("Prescriber", {{"status", 1}})->value("_id", "");
    const std::string id = patient({{"patientType", "OLD"}, {"prescribedBy", prescriber}});
    // The same body is posted with both tokens, so the permission alone decides between refusal
    // and success.
    const Json repeat = {{"patientId", id},
                         {"prescribedBy", prescriber},
                         {"campSeries", "C7"},
                         {"patientType", "OLD"},
                         {"visitDetails", "Same again"},
                         {"complaints", ""},
                         {"specialInstructions", ""},
                         {"docFeedback", nullptr},
                         {"isVideoGraphyRequired", false},
                         {"videoGraphyRemarks", ""},
                         {"isRepeat", true},
                         {"repeatHelper", Json::object()}};
    // The repeat page together with the general add and edit activities is still not enough.
    const std::string without = tokenFor({"repeatMedicine"}, {"add_data", "edit_data"}, tenancy::Custom);
    const Answer refused = server.post("custom/savePatientPrescription", repeat, without);
    EXPECT_EQ(refused.status, 406);
    EXPECT_EQ(refused.body["message"], kLimited);
    EXPECT_EQ(store.findAllRaw("Prescription", {{"patientId", id}}).size(), 0u);

    const std::string with = tokenFor({"repeatMedicine"}, {"allow_repeat_prescription"}, tenancy::Custom);
    const Answer saved = server.post("custom/savePatientPrescription", repeat, with);
    EXPECT_EQ(saved.status, 200) << saved.raw;
    EXPECT_EQ(stored("Patient", id)["patientLevel"], "PRESCRIBED");
}

} // namespace
