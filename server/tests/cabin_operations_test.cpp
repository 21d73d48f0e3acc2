// The cabin side of a camp over HTTP: registration numbers given at case allocation, cabin entry,
// and the prescription that puts a patient in a pharmacy queue.
#include "camp/number_display.h"
#include "store/timestamps.h"
#include "support/test_camp_server.h"
#include "tenancy/access_level.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <thread>

using namespace curavel;
using namespace curavel::testing;

namespace {

// Follows patients through a camp's cabins over HTTP and checks each answer against the records in
// the store. The fixture sets up accounts, patients and cabins directly in the store; the requests
// under test then allocate a number, enter a cabin or save a prescription. A saved prescription
// moves the patient to PRESCRIBED, gives him a running number and derives his pharmacy window from
// it. The refusal tests compare the exact message and then check that the patient's record is as
// before. One test stands apart and checks the calendar day on which a prescription is filed.
const char *const kLimited = "NotAcceptableError: Limited Access!";

// A prescription body as the cabin's profile sends it (the patient and prescriber filled in later).
Json prescriptionBody(const std::string &patientId, const std::string &prescriber)
{
    return {{"specialInstructions", "Avoid coffee"},
            {"complaints", "Knee pain"},
            {"visitDetails", "Stiff knees in the morning"},
            {"prescribedBy", prescriber},
            {"patientId", patientId},
            {"campSeries", "C7"},
            {"patientType", "NEW"},
            {"isVideoGraphyRequired", false},
            {"videoGraphyRemarks", ""},
            {"isRepeat", false},
            {"repeatHelper", Json::object()}};
}

class CabinOperationsTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declaration: the store belongs to the server,
    // the ids are looked up in the store, and the reader's account is made on the server. Moving
    // `server` down would have the others use it before it exists.
    TestCampServer server;
    store::CampStore &store = server.demoStore();
    const std::string category = idOf("DistanceCategory", {{"status", 1}});
    const std::string medicine = idOf("MedicineInfo", {{"valueType", "CABIN MEDICINE"}});
    const std::string posology = idOf("MedicineInfo", {{"valueType", "CABIN POSOLOGY"}});
    // Lists are read with this administrator's token, so a test of what an account may save does
    // not depend on what it may read.
    const std::string reader = server.tokenForLevel(tenancy::pageControls({}, true),
                                                    tenancy::activityControls({}, 0, 0, true), tenancy::Administrator);

    std::string idOf(const std::string &model, const Json &where)
    {
        // Dereferences the result, so `where` has to match a record that the demo camp or the test
        // has put there.
        return store.findRaw(model, where)->value("_id", "");
    }
    // Reads the record as stored, where a reference such as cabinMedicine is a bare id; the HTTP
    // lists embed the record it points to.
    Json stored(const std::string &model, const std::string &id) { return *store.findRaw(model, {{"_id", id}}); }

    std::string patient(const Json &fields)
    {
        Json document = {{"patientName", "Tested Patient"}, {"distanceCategory", category}, {"status", 1}};
        // Given fields replace the defaults of the same name. A patient made without a
        // patientLevel starts at PREREG, which the repeat test relies on.
        document.update(fields);
        return store.insertRaw("Patient", document);
    }
    std::string allocatedPatient() { return patient({{"patientLevel", "ALLOCATED"}}); }

    // A token for a level of `kind` with `pages` and `activities`; `staffId` receives the account.
    std::string tokenFor(std::vector<std::string> pages, std::vector<std::string> activities, int kind,
                         std::string *staffId = nullptr)
    {
        // The level's kind is passed apart from its pages and activities, which lets a test give
        // two accounts the same pages and differ in kind alone.
        const std::string token =
            server.tokenForLevel(tenancy::pageControls(pages), tenancy::activityControls(activities, 0, 0), kind);
        // The account's id is taken from the token's claims, so there is no need to search for the
        // account.
        if (staffId)
            *staffId = tokenClaims(token)["_id"];
        return token;
    }
    // A cabin account with one prescriber of its own.
    struct Cabin
    {
        std::string token, id, prescriber;
    };
    // Each call makes another account and another prescriber, so a second call gives "another
    // cabin". The prescriber's cabinNumber holds the id of the account, and that link decides who
    // may prescribe under whose name.
    Cabin cabin()
    {
        Cabin made;
        made.token = tokenFor({"caseAllocated", "followUp"}, {}, tenancy::Cabin, &made.id);
        made.prescriber = store.insertRaw("Prescriber", {{"prescriberName", "Dr. Tested"}, {"cabinNumber", made.id}});
        return made;
    }
    Answer save(const Json &body, const std::string &token)
    {
        return server.post("custom/savePatientPrescription", body, token);
    }
    // The patients a pharmacy window lists, by the window's own filter, among those named `name`.
    std::vector<std::string> windowQueue(int window, const std::string &name)
    {
        // A missing isPrinted or isVideoGraphyRequired counts as false, hence the pairs of
        // conditions. The name keeps patients of the demo camp and of other steps out of the
        // result.
        const Json where = {
            {"$and",
             {{{"patientName", name}},
              {{"rxWindow", window}},
              {{"status", 1}},
              {{"$or", {{{"isVideoGraphyRequired", false}}, {{"isVideoGraphyRequired", {{"$exists", false}}}}}}},
              {{"$or", {{{"isPrinted", false}}, {{"isPrinted", {{"$exists", false}}}}}}}}}};
        const Answer answer = server.post(
            "common/getAll", {{"useModel", "Patient"}, {"useSort", "tokenNo"}, {"useWhere", where}}, reader);
        EXPECT_EQ(answer.status, 200) << answer.raw;
        std::vector<std::string> ids;
        for (const Json &row : answer.body["data"]["docs"])
            ids.push_back(row["_id"]);
        return ids;
    }
    std::size_t prescriptionsOf(const std::string &patientId)
    {
        // Counts all prescriptions stored for the patient, not just the current one his record
        // points to, so a duplicate or a leftover shows.
        return store.findAllRaw("Prescription", {{"patientId", patientId}}).size();
    }
};

// Two desks save 5 patients each at the same time, all proposing one number. The server has to
// hand out distinct numbers and tell each desk whose proposal was not kept.
TEST_F(CabinOperationsTest, ConcurrentDesksProposingOneNumberGetDistinctNumbersAndAreTold)
{
    constexpr int desks = 2;
    constexpr int perDesk = 5;
    const std::string doctor = idOf("Doctor", {{"status", 1}});
    // Every form opened before any save: all propose the series' next number.
    const long long proposal =
        store.findAllRaw("Patient", {{"campSeries", "C7"}, {"status", 1}}, {{"allocatedNo", -1}}, 1)
            .front()
            .value("allocatedNo", 0LL) +
        1;
    // The patients are stored before any thread starts, so the threads compete over nothing but
    // the numbers.
    std::vector<std::vector<std::string>> waiting(desks);
    for (auto &desk : waiting)
        for (int i = 0; i < perDesk; ++i)
            desk.push_back(patient({{"patientLevel", "TOKEN"}, {"patientName", "Waiting Patient"}}));
    // Sized before the threads start, and each thread appends only to its own element, so no lock
    // is needed.
    std::vector<std::vector<Answer>> answers(desks);
    std::vector<std::thread> threads;
    // The token is made in the capture, on this thread, so the desks' accounts are created one
    // after the other. The answers are merely collected here and judged after the join.
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d, token = tokenFor({"caseAllocation"}, {}, tenancy::Custom)] {
            for (const std::string &id : waiting[d])
                answers[d].push_back(server.post("custom/assignAllocatedNo",
                                                 {{"patientId", id},
                                                  {"campNumber", std::to_string(proposal)},
                                                  {"campSeries", "C7"},
                                                  {"doctor", doctor}},
                                                 token));
        });
    for (auto &thread : threads)
        thread.join();

    std::set<long long> numbers;
    int toldTaken = 0;
    const std::string proposedDisplay = "C7-" + camp::paddedNumber(proposal);
    for (int d = 0; d < desks; ++d)
        for (int i = 0; i < perDesk; ++i) {
            const Answer &answer = answers[d][i];
            ASSERT_EQ(answer.status, 200) << answer.raw;
            const Json allocated = stored("Patient", waiting[d][i]);
            EXPECT_EQ(allocated["patientLevel"], "ALLOCATED");
            EXPECT_EQ(allocated["doctor"], doctor);
            numbers.insert(allocated["allocatedNo"].get<long long>());
            const std::string message = answer.body["message"];
            EXPECT_NE(message.find("Regn # " + allocated["allocatedNoDisplay"].get<std::string>() + " Allocated To "),
                      std::string::npos)
                << message;
            // The note names the number that was proposed, not the one given, so the desk can see
            // which number to correct on its paper.
            toldTaken += message.ends_with("(" + proposedDisplay + " Was Already Taken)") ? 1 : 0;
        }
    // Ten distinct numbers whose lowest is the proposal and whose highest is the proposal plus 9
    // leave no gap. With a proposal of 42 they are 42 to 51.
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(desks * perDesk));
    EXPECT_EQ(*numbers.begin(), proposal);
    EXPECT_EQ(*numbers.rbegin(), proposal + desks * perDesk - 1);
    // One save gets the proposed number itself, so 9 of the 10 must be told that it was taken.
    EXPECT_EQ(toldTaken, desks * perDesk - 1);
}

// Each row gets one thing wrong and expects the message for exactly that, so the refusals cannot
// stand in for one another.
TEST_F(CabinOperationsTest, AllocationRefusesWhatTheDeskCannotDo)
{
    const std::string token = tokenFor({"caseAllocation"}, {}, tenancy::Custom);
    const std::string doctor = idOf("Doctor", {{"status", 1}});
    // Carries a number already, because the refusal has to quote it back to the desk.
    const std::string allocated = patient(
        {{"patientLevel", "ALLOCATED"}, {"campSeries", "C7"}, {"allocatedNo", 900}, {"allocatedNoDisplay", "C7-900"}});
    struct Case
    {
        std::string patientId, series, doctor, message;
    };
    // The last row names a patient who does not exist; the row before it sends a series other than
    // the one the camp is using.
    const Case cases[] = {
        {allocated, "C7", doctor, "Already Allocated As C7-900"},
        {patient({{"patientLevel", "PREREG"}}), "C7", doctor, "Patient Is Not Waiting For Case Allocation"},
        {patient({{"patientLevel", "TOKEN"}}), "C7", "", "Case Taker Required"},
        {patient({{"patientLevel", "TOKEN"}}), "C6", doctor, "Camp Series Changed, Reload"},
        {"000000000000000000000000", "C7", doctor, "Patient Not Found"},
    };
    for (const Case &c : cases) {
        const Answer answer = server.post(
            "custom/assignAllocatedNo",
            {{"patientId", c.patientId}, {"campNumber", "1"}, {"campSeries", c.series}, {"doctor", c.doctor}}, token);
        EXPECT_EQ(answer.status, 406) << c.message;
        EXPECT_EQ(answer.body["message"], "NotAcceptableError: " + c.message);
    }
}

// Entering a cabin records when the patient first went in and leaves his stage alone, so the
// prescription can still follow.
TEST_F(CabinOperationsTest, CabinEntryKeepsTheFirstEntryAndTheStage)
{
    const Cabin at = cabin();
    const std::string id = allocatedPatient();
    ASSERT_EQ(server.post("custom/cabinEntered", {{"patientId", id}}, at.token).status, 200);
    const Json first = stored("Patient", id);
    EXPECT_EQ(first["isInCabin"], true);
    // The start of the Unix epoch would mean that no real entry time was written.
    EXPECT_NE(first["cabinInAt"], "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(first["patientLevel"], "ALLOCATED");

    // A second entry, from a different cabin, is accepted but must not move the time of the first.
    ASSERT_EQ(server.post("custom/cabinEntered", {{"patientId", id}}, cabin().token).status, 200);
    EXPECT_EQ(stored("Patient", id)["cabinInAt"], first["cabinInAt"]);

    // An id that matches nobody must give a refusal with a message, not a success that changed
    // nothing.
    const Answer missing = server.post("custom/cabinEntered", {{"patientId", "nobody"}}, at.token);
    EXPECT_EQ(missing.status, 406);
    EXPECT_EQ(missing.body["message"], "NotAcceptableError: Patient Not Found");
}

// Three patients in a row are prescribed for, which is just enough to see each of the three
// windows chosen once.
TEST_F(CabinOperationsTest, APrescriptionIsStoredWholeAndQueuedAtExactlyOneWindow)
{
    const Cabin at = cabin();
    std::vector<std::string> ids;
    std::set<int> windows;
    long long previousRx = 0;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(patient({{"patientLevel", "ALLOCATED"}, {"patientName", "Queued " + std::to_string(i)}}));
        Json body = prescriptionBody(ids.back(), at.prescriber);
        body.update({{"cabinMedicine", medicine}, {"cabinPotency", "200"}, {"cabinPosology", posology}});
        const Answer answer = save(body, at.token);
        ASSERT_EQ(answer.status, 200) << answer.raw;

        const Json saved = stored("Patient", ids.back());
        EXPECT_EQ(saved["patientLevel"], "PRESCRIBED");
        EXPECT_EQ(saved["prescribedBy"], at.prescriber);
        EXPECT_EQ(saved["complaints"], "Knee pain");
        EXPECT_EQ(saved["isPrinted"], false);
        EXPECT_EQ(saved["isVideoGraphyRequired"], false);
        EXPECT_EQ(saved["lastPrescribed"], store::campDay(std::chrono::system_clock::now()));
        const long long rx = saved["rxSeries"];
        // The first number only sets the starting point, as it depends on what the demo camp has
        // used. From then on each save must take the very next one, with no number skipped.
        if (previousRx != 0)
            EXPECT_EQ(rx, previousRx + 1);
        previousRx = rx;
        const int window = saved["rxWindow"];
        // The window follows from the remainder of the division by 3: number 7 leaves 1 and goes
        // to 100, number 8 leaves 2 and goes to 200, number 9 leaves 0 and goes to 300.
        EXPECT_EQ(window, rx % 3 == 1 ? 100 : rx % 3 == 2 ? 200 : 300);
        windows.insert(window);
        // The message shows the window by its short number, so 200 is announced as "Window 2".
        EXPECT_EQ(answer.body["message"],
                  "Rx # " + saved["rxNoDisplay"].get<std::string>() + " | Window " + std::to_string(window / 100));

        // The patient's currentPrescription is the link from his record to the prescription just
        // saved.
        const Json prescription = stored("Prescription", saved["currentPrescription"]);
        // The request leaves out the sachit and vial fields. They must still be stored with their
        // empty values: "" for the texts, null for sachitPosology and vialRepeat, 0 for the days.
        const Json expected = {{"campSeries", "C7"},
                               {"patientId", ids.back()},
                               {"specialInstructions", "Avoid coffee"},
                               {"visitDetails", "Stiff knees in the morning"},
                               {"isVideoGraphyRequired", false},
                               {"cabinMedicine", medicine},
                               {"cabinPotency", "200"},
                               {"cabinPosology", posology},
                               {"sachitMedicine", ""},
                               {"noOfSachit", ""},
                               {"sachitPosology", nullptr},
                               {"vialMedicine", ""},
                               {"vialRepeat", nullptr},
                               {"vialDays", 0}};
        // Only the listed fields are compared, so the id and other fields the store adds do not
        // matter.
        for (const auto &[key, value] : expected.items())
            EXPECT_EQ(prescription[key], value) << key;

        // The lists of all three windows are added up: 0 would mean a patient nobody serves, 2 a
        // patient served twice.
        int listed = 0;
        for (int w : {100, 200, 300})
            listed += static_cast<int>(windowQueue(w, "Queued " + std::to_string(i)).size());
        EXPECT_EQ(listed, 1) << "patient " << i;
    }
    // Three consecutive numbers leave three different remainders, so each window must have come up
    // once.
    EXPECT_EQ(windows.size(), 3u);

    // The history the profile reads embeds the medicines.
    const Answer history = server.post(
        "common/getAll", {{"useModel", "Prescription"}, {"useWhere", {{"patientId", ids.front()}}}}, reader);
    ASSERT_EQ(history.status, 200) << history.raw;
    // In this answer cabinMedicine is an object, so the comparison goes to its _id; the stored
    // prescription above held the id itself.
    EXPECT_EQ(history.body["data"]["docs"][0]["cabinMedicine"]["_id"], medicine);

    // Waiting for videography keeps a patient out of every window.
    const std::string filmed = patient({{"patientLevel", "ALLOCATED"}, {"patientName", "Filmed Patient"}});
    Json body = prescriptionBody(filmed, at.prescriber);
    body.update({{"isVideoGraphyRequired", true}, {"videoGraphyRemarks", "Film the knees"}});
    const Answer answer = save(body, at.token);
    ASSERT_EQ(answer.status, 200) << answer.raw;
    // The message ends in the videography note instead of a window, since the patient is not to be
    // sent to the pharmacy yet.
    EXPECT_TRUE(answer.body["message"].get<std::string>().ends_with(" | Videography"));
    for (int w : {100, 200, 300})
        EXPECT_TRUE(windowQueue(w, "Filmed Patient").empty());
}

// A desk whose answer was lost on the way sends the same save again when the cabin presses once more:
// the server answers it as before and keeps one prescription; a changed save still corrects the waiting one.
TEST_F(CabinOperationsTest, TheSameSaveAgainIsAnsweredAlikeAndStoredOnce)
{
    const Cabin at = cabin();
    const std::string id = patient({{"patientLevel", "ALLOCATED"}});
    Json body = prescriptionBody(id, at.prescriber);
    body.update({{"cabinMedicine", medicine}, {"cabinPotency", "200"}, {"cabinPosology", posology}});
    const Answer first = save(body, at.token);
    ASSERT_EQ(first.status, 200) << first.raw;
    // The whole record is kept for comparison, so a repeated save that touched any field at all,
    // not just the number, would show.
    const Json queued = stored("Patient", id);

    // The body is sent unchanged. The equal message means the same number and window, and the
    // count of 1 means that nothing was stored a second time.
    const Answer again = save(body, at.token);
    ASSERT_EQ(again.status, 200) << again.raw;
    EXPECT_EQ(again.body["message"], first.body["message"]);
    EXPECT_EQ(prescriptionsOf(id), 1u);
    EXPECT_EQ(stored("Patient", id), queued);

    // One changed field makes it a different save: a second prescription is stored, but the
    // patient keeps his number and with it his place in the queue.
    body["cabinPotency"] = "1M";
    const Answer corrected = save(body, at.token);
    ASSERT_EQ(corrected.status, 200) << corrected.raw;
    EXPECT_EQ(prescriptionsOf(id), 2u);
    EXPECT_EQ(stored("Patient", id)["rxNoDisplay"], queued["rxNoDisplay"]);
}

// The all-prescribed list asks for the day on the desks' clocks: a camp at UTC+5:30 prescribing
// before 05:30 must not file the patient under yesterday.
TEST(CampDayTest, IsTheDayOfTheServersTimeZone)
{
    // The time zone belongs to the whole process, so the old value is copied before it is
    // replaced. The copy is needed because setenv may invalidate the pointer that getenv returned.
    const char *before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    ::setenv("TZ", "IST-5:30", 1);
    ::tzset();
    using namespace std::chrono;
    // In a POSIX time zone text the sign is reversed, so "IST-5:30" lies 5:30 ahead of UTC. 18:29
    // UTC is then 23:59 on the same day, 18:30 is midnight and so the next day, and 23:00 UTC of
    // the day before is already 04:30 on the 5th.
    const sys_days day = year{2024} / 3 / 5;
    EXPECT_EQ(store::campDay(day + hours(18) + minutes(29)), "2024-03-05");
    EXPECT_EQ(store::campDay(day + hours(18) + minutes(30)), "2024-03-06");
    EXPECT_EQ(store::campDay(day - hours(1)), "2024-03-05");
    // A variable that was not set is removed again rather than set to an empty text, which would
    // not be the same. The tzset() that follows makes the C library take up the change.
    before ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
}

// A medicine needs both a potency and a posology, and each id must belong to the right part of the
// catalogue. A save that breaks the rule must leave the patient, the numbering and the
// prescriptions as they were.
TEST_F(CabinOperationsTest, TheCabinMedicineRuleHoldsAndARefusedSaveChangesNothing)
{
    const Cabin at = cabin();
    struct Case
    {
        std::string medicine, potency, posology;
        std::string refusal; // "" when saved
    };
    // The last two rows swap the ids: both exist in MedicineInfo but with the other valueType, so
    // looking up the id alone would not be enough to refuse them.
    const Case cases[] = {
        {"", "30", posology, ""}, // potency and posology without a medicine are dropped
        {medicine, "", posology, "Cabin Potency Required"},
        {medicine, "30", "", "Cabin Posology Required"},
        {posology, "30", posology, "Cabin Medicine Not In The Catalogue"},
        {medicine, "30", medicine, "Cabin Posology Not In The Catalogue"},
    };
    for (const Case &c : cases) {
        // A new patient for each row, so that what one save did cannot affect the checks of the
        // next.
        const std::string id = allocatedPatient();
        Json body = prescriptionBody(id, at.prescriber);
        // Without a medicine the key is left out of the body altogether, while potency and
        // posology are sent even when empty.
        if (!c.medicine.empty())
            body["cabinMedicine"] = c.medicine;
        body.update({{"cabinPotency", c.potency}, {"cabinPosology", c.posology}});
        const Answer answer = save(body, at.token);
        const Json after = stored("Patient", id);
        if (!c.refusal.empty()) {
            EXPECT_EQ(answer.status, 406) << c.refusal;
            EXPECT_EQ(answer.body["message"], "NotAcceptableError: " + c.refusal);
            EXPECT_EQ(after["patientLevel"], "ALLOCATED") << c.refusal;
            // A number of 0 shows that the patient was not given one by the refused save.
            EXPECT_EQ(after["rxSeries"], 0) << c.refusal;
            EXPECT_EQ(prescriptionsOf(id), 0u) << c.refusal;
            continue;
        }
        ASSERT_EQ(answer.status, 200) << answer.raw;
        const Json prescription = stored("Prescription", after["currentPrescription"]);
        // The saved row sent a potency and a posology without a medicine, so all three fields must
        // end up empty instead of describing a dose of nothing.
        EXPECT_EQ(prescription["cabinMedicine"], nullptr);
        EXPECT_EQ(prescription["cabinPotency"], "");
        EXPECT_EQ(prescription["cabinPosology"], nullptr);
    }
}

// Checks who may prescribe for whom, first through refusals that must leave the patient's stage
// alone, then through the one cabin entitled to the old patient.
TEST_F(CabinOperationsTest, OnlyTheCabinOfThePatientMayPrescribe)
{
    const Cabin own = cabin();
    const Cabin other = cabin();
    // Has the same pages as a real cabin and differs only in the kind of its level, so the refusal
    // must come from the kind.
    const std::string notCabin = tokenFor({"caseAllocated", "followUp"}, {}, tenancy::Custom);
    // An old patient is bound to a cabin by the token he holds: tokenCabin names the cabin's
    // account and prescribedBy its prescriber.
    const std::string oldPatient = patient({{"patientType", "OLD"},
                                            {"patientLevel", "TOKEN"},
                                            {"prescribedBy", own.prescriber},
                                            {"tokenCabin", own.id},
                                            {"tokenNo", 1100}});
    struct Case
    {
        const char *what;
        std::string patientId, prescriber, token, message;
    };
    const Case cases[] = {
        {"non-cabin account", allocatedPatient(), own.prescriber, notCabin, "Limited Access!"},
        {"prescriber of another cabin", allocatedPatient(), other.prescriber, own.token,
         "This Prescriber Does Not Sit In Your Cabin"},
        {"old patient of another cabin", oldPatient, own.prescriber, other.token,
         "This Patient Holds A Token Of Another Cabin"},
        {"no visit details", allocatedPatient(), own.prescriber, own.token, "Visit Details Required"},
    };
    for (const Case &c : cases) {
        // Read before the save because the rows start from different stages: TOKEN for the old
        // patient, ALLOCATED for the others.
        const std::string level = stored("Patient", c.patientId)["patientLevel"];
        Json body = prescriptionBody(c.patientId, c.prescriber);
        // The one row that needs a different body. The text is wrapped in std::string because
        // comparing two char pointers would compare addresses.
        if (std::string(c.what) == "no visit details")
            body["visitDetails"] = "";
        const Answer answer = save(body, c.token);
        EXPECT_EQ(answer.status, 406) << c.what;
        EXPECT_EQ(answer.body["message"], "NotAcceptableError: " + c.message) << c.what;
        EXPECT_EQ(stored("Patient", c.patientId)["patientLevel"], level) << c.what;
        EXPECT_EQ(prescriptionsOf(c.patientId), 0u) << c.what;
    }
    // Entering the cabin is closed to this account too, not just prescribing.
    EXPECT_EQ(server.post("custom/cabinEntered", {{"patientId", oldPatient}}, notCabin).body["message"], kLimited);

    // The cabin holding the old patient's token prescribes under his own prescriber, and his score
    // of the prescriber is kept.
    Json body = prescriptionBody(oldPatient, other.prescriber);
    body.update({{"patientType", "OLD"}, {"docFeedback", 9}});
    ASSERT_EQ(save(body, own.token).status, 200);
    // The request named the other cabin's prescriber, yet the record must keep the patient's own.
    EXPECT_EQ(stored("Patient", oldPatient)["prescribedBy"], own.prescriber);
    // The score is stored as a Feedback record of its own, found by the patient and the type
    // "DOC".
    const auto feedback = store.findRaw("Feedback", {{"patient", oldPatient}, {"feedbackType", "DOC"}});
    ASSERT_TRUE(feedback);
    EXPECT_EQ((*feedback)["feedback"], 9);
}

// Takes a returning patient through the repeat desk three ways: with the last free token, with
// none left, and without asking for one. A cabin account then tries the same and is refused.
TEST_F(CabinOperationsTest, ARepeatTokensThePatientAtHisPrescribersCabinOrWithoutOne)
{
    const std::string desk = tokenFor({"repeatMedicine"}, {"allow_repeat_prescription"}, tenancy::Custom);
    // A cabin numbered "7" and a category whose old series holds one token: 71.
    const std::string cabinLevel = idOf("AccessLevel", {{"status", tenancy::Cabin}});
    // The contact "7" is the cabin's number and leads its tokens: with the category's old series
    // running from 1 to 1, the one token there is reads 7 followed by 1.
    const std::string cabinId =
        store.insertRaw("AdminStaff", {{"staffName", "Cabin 7"}, {"staffContact", "7"}, {"accessLevel", cabinLevel}});
    const std::string prescriber =
        store.insertRaw("Prescriber", {{"prescriberName", "Dr. Repeat"}, {"cabinNumber", cabinId}});
    const std::string narrow = store.insertRaw("DistanceCategory",
                                               {{"distanceCategory", "Narrow"},
                                                {"limitFromNew", 1},
                                                {"limitToNew", 2},
                                                {"limitFromOld", 1},
                                                {"limitToOld", 1}});
    // Each call stores another returning patient of the same prescriber and category, so they
    // compete for that single token.
    const auto returning = [&] {
        return patient({{"patientType", "OLD"}, {"prescribedBy", prescriber}, {"distanceCategory", narrow}});
    };
    // The update replaces the plain body's patientType, isRepeat and empty repeatHelper. Empty
    // texts for the cabin and the token ask for a repeat without a token.
    const auto repeatBody = [&](const std::string &id, const std::string &tokenCabin, const std::string &possible) {
        Json body = prescriptionBody(id, prescriber);
        body.update({{"patientType", "OLD"},
                     {"isRepeat", true},
                     {"docFeedback", nullptr},
                     {"repeatHelper",
                      {{"tokenCabin", tokenCabin}, {"possibleToken", possible}, {"distanceCategoryId", narrow}}}});
        return body;
    };

    const std::string first = returning();
    const Answer tokened = save(repeatBody(first, cabinId, "71"), desk);
    ASSERT_EQ(tokened.status, 200) << tokened.raw;
    // The message pads the token to three digits, while the record below holds the plain number
    // 71.
    EXPECT_TRUE(tokened.body["message"].get<std::string>().ends_with(" | Token # 071")) << tokened.raw;
    const Json firstAfter = stored("Patient", first);
    EXPECT_EQ(firstAfter["tokenNo"], 71);
    EXPECT_EQ(firstAfter["tokenCabin"], cabinId);
    EXPECT_EQ(firstAfter["patientLevel"], "PRESCRIBED");
    // Prescribed without having entered a cabin, so he must not show up as being inside one.
    EXPECT_EQ(firstAfter["isInCabin"], false);

    // The series is full: the whole save is undone.
    const std::string second = returning();
    // Proposes 71 again. The range ends at 1, so there is no next number to move on to as there
    // was at case allocation.
    const Answer full = save(repeatBody(second, cabinId, "71"), desk);
    EXPECT_EQ(full.status, 406);
    EXPECT_EQ(full.body["message"], "NotAcceptableError: Old Token Limit Reached For Cabin 7, Narrow");
    // The stage, the number and the prescription are checked separately because the save writes
    // all three; one left behind would mean that the undoing was incomplete.
    EXPECT_EQ(stored("Patient", second)["patientLevel"], "PREREG");
    EXPECT_EQ(stored("Patient", second)["rxSeries"], 0);
    EXPECT_EQ(prescriptionsOf(second), 0u);

    // The desk found no prescriber record: the medicine is repeated without a token.
    const Answer untokened = save(repeatBody(second, "", ""), desk);
    // The same patient is used again on purpose: a refused save must leave him in a state from
    // which the desk can go on.
    ASSERT_EQ(untokened.status, 200) << untokened.raw;
    EXPECT_EQ(untokened.body["message"].get<std::string>().find("Token"), std::string::npos);
    // 0 stands for no token, yet the patient has reached PRESCRIBED like the one who got a token.
    EXPECT_EQ(stored("Patient", second)["tokenNo"], 0);
    EXPECT_EQ(stored("Patient", second)["patientLevel"], "PRESCRIBED");

    // A cabin account is not the repeat desk.
    EXPECT_EQ(save(repeatBody(returning(), "", ""), cabin().token).body["message"], kLimited);
}

} // namespace
