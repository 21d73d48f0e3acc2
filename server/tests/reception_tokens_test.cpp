// The reception's camp operations over HTTP: new- and old-patient tokens, the lists a tokened patient
// leaves and enters, and the hall-waiting rows.
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

using namespace curavel::testing;

namespace {

// Exercises the token and hall-waiting endpoints with HTTP posts to a test server and checks both
// the replies and what the store holds afterwards. Records are put in place directly through the
// store, so a test can start from any state it needs; the operation under test then goes through
// server.post with the admin's login token. The case tables run from top to bottom against the
// same records, so an earlier row decides which number a later one gets. googletest builds a new
// fixture for each test, with its own server object and login.
class ReceptionTokensTest : public ::testing::Test
{
protected:
    // Declared first because members are initialised in declaration order: store and token below
    // are both obtained from a server that must already exist.
    TestCampServer server;
    // Borrowed from server, not owned. Writing here bypasses HTTP, and the endpoints see the
    // result because the server works on the same store.
    curavel::store::CampStore &store = server.demoStore();
    std::string token = server.loginAdmin();

    std::string category(const std::string &name, int fromNew, int toNew, int fromOld = 1, int toOld = 9)
    {
        // Gives back the new row's id. Both ends of a range are usable numbers, so 7 to 9 holds
        // three tokens.
        return store.insertRaw("DistanceCategory",
                               {{"distanceCategory", name},
                                {"limitFromNew", fromNew},
                                {"limitToNew", toNew},
                                {"limitFromOld", fromOld},
                                {"limitToOld", toOld}});
    }
    std::string patient(const std::string &type, const std::string &name, const std::string &categoryId,
                        const Json &more = Json::object())
    {
        Json document = {{"patientType", type}, {"patientName", name}, {"distanceCategory", categoryId}};
        // Merged last, so a key in more replaces one set above. Fields left out read back with
        // defaults, such as tokenNo 0 and patientLevel PREREG.
        document.update(more);
        return store.insertRaw("Patient", document);
    }
    // Reads the row anew on each call, so call it after the request whose effect is checked. The
    // id must exist, since the result is dereferenced directly.
    Json stored(const std::string &id) { return *store.findRaw("Patient", {{"_id", id}}); }
    std::string idOf(const std::string &model, const Json &where)
    {
        // The condition must match a row, as the result is dereferenced directly; a row without
        // _id would give an empty string.
        return store.findRaw(model, where)->value("_id", "");
    }
    // The cabin account with this cabin number, and its first prescriber.
    std::string cabin(const std::string &number) { return idOf("AdminStaff", {{"staffContact", number}}); }
    // Expects the id returned by cabin(), not the two-digit number: the prescriber's cabinNumber
    // field holds the account's id.
    std::string prescriberOf(const std::string &cabinId) { return idOf("Prescriber", {{"cabinNumber", cabinId}}); }

    // The bodies the reception desks send, limits copied from the row as text.
    Answer newToken(const std::string &patientId, const std::string &categoryId, const std::string &from = "1",
                    const std::string &to = "9")
    {
        // The limits are only what the desk claims. The number comes from the stored category, so
        // the defaults 1 and 9 still give token 7 in a category that starts at 7.
        return server.post(
            "custom/assignTokenNewPatient",
            {{"patientId", patientId}, {"distanceCategoryId", categoryId}, {"limitFromNew", from}, {"limitToNew", to}},
            token);
    }
    Answer oldToken(const std::string &patientId, const std::string &categoryId, const std::string &cabinId,
                    const std::string &possibleToken, const std::string &adminNote = "")
    {
        // possibleToken is the desk's proposal and does not fix the number given. campSeries goes
        // out as C7 each time, which lets a test see that a record from series C6 keeps its own.
        return server.post("custom/assignTokenOldPatient",
                           {{"patientId", patientId},
                            {"distanceCategoryId", categoryId},
                            {"tokenCabin", cabinId},
                            {"possibleToken", possibleToken},
                            {"adminNote", adminNote},
                            {"campSeries", "C7"}},
                           token);
    }

    // The ids a list page of the client shows.
    std::vector<std::string> listed(const Json &useWhere, const Json &useSort)
    {
        // Asks for one page of up to 1000 rows, so a longer list would be cut off. useSort is a
        // Json because callers pass either a field name or an object such as checkInAt with -1 for
        // descending order.
        const Answer answer = server.post("common/getAll",
                                          {{"useModel", "Patient"},
                                           {"useSort", useSort},
                                           {"useMessage", "Patient Info"},
                                           {"useWhere", useWhere},
                                           {"useLimit", 1000},
                                           {"usePage", 1}},
                                          token);
        // Not an ASSERT, because those macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_EQ(answer.status, 200) << answer.raw;
        std::vector<std::string> ids;
        // Keeps the order of the reply, which callers rely on when they check the front or the
        // first two ids.
        for (const Json &doc : answer.body["data"]["docs"])
            ids.push_back(doc["_id"]);
        return ids;
    }
    static bool contains(const std::vector<std::string> &ids, const std::string &id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    Answer hallWaiting(const char *tab, const std::string &hallLimit, int page = 1, int limit = 1000)
    {
        // This endpoint gives the list fields other meanings: useModel names the tab and useSort
        // carries the hall limit as text. On the Hall Token tab the hall limit caps the tokens
        // counted in one row, while useLimit caps the rows on a page.
        return server.post("custom/getHallWaiting",
                           {{"useModel", tab},
                            {"useSort", hallLimit},
                            {"useMessage", "Waiting Info"},
                            {"useWhere", {{"status", 1}}},
                            {"useLimit", limit},
                            {"usePage", page}},
                           token);
    }
};

Json levelIs(const char *type, const char *level)
{
    // Each condition has braces of its own so that the library builds an array of three one-key
    // objects; with single braces the pairs would merge into one object.
    return {{"$and", {{{"patientType", type}}, {{"patientLevel", level}}, {{"status", 1}}}}};
}

TEST_F(ReceptionTokensTest, NewPatientTokensCountUpInsideTheStoredRangeOnly)
{
    // Three numbers for four new patients, so the last of them must be refused.
    const std::string range = category("Tested Range", 7, 9);
    const std::string first = patient("NEW", "First", range);
    const std::string second = patient("NEW", "Second", range);
    const std::string third = patient("NEW", "Third", range);
    const std::string late = patient("NEW", "Late", range);
    const std::string old = patient("OLD", "Old One", range);
    struct Case
    {
        const char *what;
        std::string patientId, categoryId, from, to;
        int status;
        std::string message;
    };
    // Order matters, as each new token uses up a number. First takes 7 and keeps it on the second
    // press, Second takes 8 despite the range 1 to 500 in its request, and the refused press for
    // Third uses none, so Third later gets 9. Late would need 10, above the stored end of 9, and
    // the 12 it sends does not help.
    const Case cases[] = {
        {"first number is limitFromNew", first, range, "7", "9", 200, "Token # 007 Assigned To First"},
        {"a second press answers the same token", first, range, "7", "9", 200, "Token # 007 Already Assigned To First"},
        {"a forged range does not move the number", second, range, "1", "500", 200, "Token # 008 Assigned To Second"},
        {"a category other than the stored one", third, "6346e5cecd81c6d6951d3c1b", "601", "900", 406,
         "NotAcceptableError: This Patient's Distance Category Has Changed; Reload The List"},
        {"next counts up", third, range, "7", "9", 200, "Token # 009 Assigned To Third"},
        {"the range end is refused", late, range, "7", "12", 406,
         "NotAcceptableError: Token Limit Reached For Tested Range"},
        {"old patients take old tokens", old, range, "7", "9", 406,
         "NotAcceptableError: This Patient Is Not A New Patient"},
        {"an unknown patient", "0123456789abcdef01234567", range, "7", "9", 406,
         "NotAcceptableError: Patient Not Found; Reload The List"},
    };
    for (const Case &c : cases) {
        const Answer answer = newToken(c.patientId, c.categoryId, c.from, c.to);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.raw;
        EXPECT_EQ(answer.body["message"], c.message) << c.what;
    }
    EXPECT_EQ(stored(first)["tokenNo"], 7);
    // The number is stored as an integer and, beside it, as text padded with zeros to three
    // digits.
    EXPECT_EQ(stored(first)["tokenNoDisplay"], "007");
    EXPECT_EQ(stored(second)["tokenNo"], 8);
    // A refusal leaves the record as it was, with no number and still at the level the reception's
    // list selects.
    EXPECT_EQ(stored(late)["tokenNo"], 0);
    EXPECT_EQ(stored(late)["patientLevel"], "PREREG");
}

TEST_F(ReceptionTokensTest, ATokenedNewPatientMovesFromReceptionToAllocation)
{
    const std::string range = category("Tested Range", 7, 9);
    const std::string id = patient("NEW", "Tokened Today", range);
    const Json reception = levelIs("NEW", "PREREG");
    const Json allocation = levelIs("NEW", "TOKEN");
    const Json newPatients = {{"$and", {{{"patientType", "NEW"}}, {{"status", 1}}}}};
    // A patient who has moved on from TOKEN stays in this list, hence the four levels joined by
    // $or.
    const Json lastTokened = {{"$and",
                               {{{"patientType", "NEW"}},
                                {{"status", 1}},
                                {{"$or",
                                  {{{"patientLevel", "TOKEN"}},
                                   {{"patientLevel", "ALLOCATED"}},
                                   {{"patientLevel", "PRESCRIBED"}},
                                   {{"patientLevel", "VIDEOGRAPHY"}}}}}}}};
    // The starting state is asserted because the later checks show a move only if the patient was
    // on the first list and not on the second.
    ASSERT_TRUE(contains(listed(reception, "patientName"), id));
    ASSERT_FALSE(contains(listed(allocation, "tokenNo"), id));
    // Taken before the press as a base: the store may hold other waiting patients, so the test
    // looks for a drop of one and not for a fixed size.
    const std::size_t waiting = listed(reception, "patientName").size();

    ASSERT_EQ(newToken(id, range).status, 200);

    EXPECT_FALSE(contains(listed(reception, "patientName"), id));
    EXPECT_EQ(listed(reception, "patientName").size(), waiting - 1);
    EXPECT_TRUE(contains(listed(allocation, "tokenNo"), id));
    EXPECT_TRUE(contains(listed(newPatients, "patientName"), id));
    EXPECT_EQ(listed(lastTokened, {{"checkInAt", -1}}).front(), id); // the side panel's newest check-in
    const Json record = stored(id);
    EXPECT_EQ(record["patientLevel"], "TOKEN");
    // A new patient has a number but no cabin at this point.
    EXPECT_EQ(record["tokenCabin"], "");
    // The moment of check-in differs from run to run, so the test only requires that it is not the
    // epoch.
    EXPECT_NE(record["checkInAt"], "1970-01-01T00:00:00.000Z");
}

TEST_F(ReceptionTokensTest, DesksPressingAtOnceNeverShareANumber)
{
    constexpr int desks = 8;
    constexpr int perDesk = 6;
    // A thousand numbers for 48 patients, so reaching the range end cannot be the cause of a
    // refusal here.
    const std::string range = category("Busy Range", 2000, 2999);
    // Filled before the threads start and only read while they run, so it needs no lock.
    std::vector<std::string> ids;
    for (int i = 0; i < desks * perDesk; ++i)
        ids.push_back(patient("NEW", "Patient " + std::to_string(i), range));
    std::vector<std::thread> threads;
    // Atomic because several desks may count a failure at the same time.
    std::atomic<int> failures{0};
    // Desk d starts at patient d * 6 and presses 12 in a row, wrapping at 48. Desk 0 covers 0 to
    // 11 and desk 1 covers 6 to 17, so both press 6 to 11; desk 7 covers 42 to 47 and then 0 to 5.
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d] {
            // Every patient is pressed at two desks, so double presses race too.
            for (int i = 0; i < perDesk * 2; ++i)
                if (newToken(ids[(d * perDesk + i) % ids.size()], range).status != 200)
                    ++failures;
        });
    // The threads hold references to locals of this test, and the stored numbers are final only
    // once the threads have finished.
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    // A set drops duplicates, so its size equals the number of patients only if no two share a
    // number.
    std::set<long long> numbers;
    for (const std::string &id : ids)
        numbers.insert(stored(id)["tokenNo"].get<long long>());
    EXPECT_EQ(numbers.size(), ids.size());
    // With 48 distinct numbers, a lowest of 2000 and a highest of 2047 leave no gap, which shows
    // that a repeated press did not use up a number.
    EXPECT_EQ(*numbers.begin(), 2000);
    EXPECT_EQ(*numbers.rbegin(), 2000 + static_cast<long long>(ids.size()) - 1);
}

TEST_F(ReceptionTokensTest, OldPatientTokensCountPerCabinAndCategoryFromTheCabinNumber)
{
    // An old token starts with the cabin number and goes on with the category's old-patient
    // number, so limits 5 to 6 give cabin 2 the tokens 25 and 26, while cabin 3 starts at 35.
    const std::string range = category("Tested Range", 7, 9, 5, 6);
    const std::string cabin2 = cabin("02"), cabin3 = cabin("03");
    // Leftovers of an earlier visit. A new token must reset some of them, such as isInCabin and
    // rxWindow, and keep others, such as campSeries and allocatedNo.
    const Json lastVisit = {{"prescribedBy", prescriberOf(cabin2)},
                            {"campSeries", "C6"},
                            {"allocatedNo", 41},
                            {"allocatedNoDisplay", "C6-041"},
                            {"patientLevel", "PRESCRIBED"},
                            {"isInCabin", true},
                            {"rxWindow", 200},
                            {"rxNoDisplay", "012"}};
    const std::string first = patient("OLD", "First", range, lastVisit);
    const std::string second = patient("OLD", "Second", range, {{"prescribedBy", prescriberOf(cabin2)}});
    const std::string third = patient("OLD", "Third", range, {{"prescribedBy", prescriberOf(cabin2)}});
    const std::string elsewhere = patient("OLD", "Elsewhere", range, {{"prescribedBy", prescriberOf(cabin3)}});
    const std::string noPrescriber = patient("OLD", "Nobody's", range);
    // Set up like Second apart from name and type, so that the type is what gets this patient
    // refused.
    const std::string newOne = patient("NEW", "New One", range, {{"prescribedBy", prescriberOf(cabin2)}});
    struct Case
    {
        const char *what;
        std::string patientId, cabinId, possibleToken;
        int status;
        std::string message;
    };
    // The rows build on each other. First takes 25 and keeps it when 26 is proposed; Second
    // proposes 29 but gets 26, the next in line; Third would need 27, past the end of 26. Third
    // still has no token after that refusal, so its later request reaches the cabin check instead
    // of being answered as already assigned.
    const Case cases[] = {
        {"first is the cabin number and limitFromOld", first, cabin2, "25", 200,
         "Token # 025 Assigned To First (Cabin 2)"},
        {"a second press answers the same token", first, cabin2, "26", 200, "Token # 025 Already Assigned To First"},
        {"a proposal beyond the next number is not taken", second, cabin2, "29", 200,
         "Token # 026 Assigned To Second (Cabin 2)"},
        {"past the cabin number and limitToOld", third, cabin2, "27", 406,
         "NotAcceptableError: Old Token Limit Reached For Cabin 2, Tested Range"},
        {"another cabin counts on its own", elsewhere, cabin3, "35", 200,
         "Token # 035 Assigned To Elsewhere (Cabin 3)"},
        {"a cabin that is not the prescriber's", third, cabin3, "35", 406,
         "NotAcceptableError: This Patient's Prescriber Sits In Another Cabin; Reload The List"},
        {"no prescriber", noPrescriber, cabin2, "25", 406, "NotAcceptableError: Prescriber Required"},
        {"new patients take new tokens", newOne, cabin2, "25", 406,
         "NotAcceptableError: This Patient Is Not An Old Patient"},
    };
    for (const Case &c : cases) {
        const Answer answer = oldToken(c.patientId, range, c.cabinId, c.possibleToken);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.raw;
        EXPECT_EQ(answer.body["message"], c.message) << c.what;
    }

    // A fresh visit that keeps the registration.
    const Json record = stored(first);
    // tokenCabin holds the cabin account's id, not its number. campSeries stays C6 although the
    // request sent C7.
    const Json expected = {{"patientLevel", "TOKEN"}, {"tokenCabin", cabin2},
                           {"tokenNo", 25},           {"tokenNoDisplay", "025"},
                           {"isInCabin", false},      {"rxWindow", 0},
                           {"rxNoDisplay", ""},       {"campSeries", "C6"},
                           {"allocatedNo", 41},       {"allocatedNoDisplay", "C6-041"}};
    for (const auto &[key, value] : expected.items())
        EXPECT_EQ(record[key], value) << key;

    // The lists of the cabin, and the next proposal the desk reads.
    const Json tokened = {
        {"$and", {{{"tokenCabin", cabin2}}, {{"patientType", "OLD"}}, {{"patientLevel", "TOKEN"}}, {{"status", 1}}}}};
    const auto cabinList = listed(tokened, "tokenNo"); // the demo's own patient of cabin 2 comes after
    // Must stop the test on failure, as the next check steps two elements into the list.
    ASSERT_GE(cabinList.size(), 2u);
    EXPECT_EQ(std::vector(cabinList.begin(), cabinList.begin() + 2), (std::vector<std::string>{first, second}));
    // Descending order makes the single record returned the one with the highest token, and the
    // $ne condition leaves out patients who have none. The proposed 29 was not stored, so the
    // highest is 26.
    const Answer highest = server.post("common/getOne",
                                       {{"useModel", "Patient"},
                                        {"useWhere",
                                         {{"$and",
                                           {{{"distanceCategory", range}},
                                            {{"tokenCabin", cabin2}},
                                            {{"patientType", "OLD"}},
                                            {{"tokenNo", {{"$ne", 0}}}},
                                            {{"status", 1}}}}}},
                                        {"useSort", {{"tokenNo", -1}}}},
                                       token);
    EXPECT_EQ(highest.body["data"]["tokenNo"], 26);
}

TEST_F(ReceptionTokensTest, ADeskNoteOnAnOldTokenIsKeptAsTheAdministratorsNote)
{
    const std::string range = category("Tested Range", 7, 9, 5, 6);
    const std::string cabin2 = cabin("02");
    const std::string id = patient("OLD", "Noted", range, {{"prescribedBy", prescriberOf(cabin2)}});
    ASSERT_EQ(oldToken(id, range, cabin2, "25", "Needs a wheelchair").status, 200);
    // The note is kept in two places under different key names: AdminNote refers to the patient as
    // patient, Prescription as patientId.
    EXPECT_EQ(store.findRaw("AdminNote", {{"patient", id}})->value("adminNote", ""), "Needs a wheelchair");
    const auto history = store.findRaw("Prescription", {{"patientId", id}});
    // Guards the dereferences below, since a search without a match gives an empty result.
    ASSERT_TRUE(history);
    EXPECT_EQ((*history)["isAdminNote"], true);
    EXPECT_EQ((*history)["specialInstructions"], "Needs a wheelchair");
}

TEST_F(ReceptionTokensTest, HallWaitingCountsTokenedPatientsNotYetInTheirCabin)
{
    // Only the patients arranged here wait.
    store.updateManyRaw("Patient", {{"status", 1}}, {{"tokenNo", 0}, {"tokenCabin", ""}, {"patientLevel", "PREREG"}});
    // The tokens below are written straight to the store and need not fit this range; it only
    // gives the patients a category.
    const std::string range = category("Tested Range", 7, 9);
    // Fields in more replace the defaults, which is how a patient gets a level other than TOKEN.
    // Left out, more is a null Json, which update would reject, hence the check.
    const auto tokened = [&](const std::string &type, const std::string &cabinId, int number, const Json &more = {}) {
        Json fields = {{"patientLevel", "TOKEN"}, {"tokenCabin", cabinId}, {"tokenNo", number}};
        if (!more.is_null())
            fields.update(more);
        patient(type, "Waiting " + std::to_string(number), range, fields);
    };
    tokened("OLD", cabin("01"), 1101);
    // Cabin 2 gets its numbers out of order, so the expected 2101 to 2103 must come from sorting
    // by token and not from the order of insertion.
    tokened("OLD", cabin("02"), 2103);
    tokened("OLD", cabin("02"), 2101);
    tokened("OLD", cabin("02"), 2102);
    tokened("OLD", cabin("03"), 3101, {{"isInCabin", true}}); // already inside
    tokened("NEW", "", 7);
    // Allocated but not yet in a cabin, so this patient still waits: together with token 7 above,
    // the NEW row counts two, from 7 to 8.
    tokened("NEW", "", 8, {{"patientLevel", "ALLOCATED"}});
    tokened("NEW", "", 9, {{"patientLevel", "PRESCRIBED"}}); // done

    // One expected row. A cabin with nobody waiting still has a row, with the count and both
    // tokens at 0.
    struct Row
    {
        const char *cabinNumber;
        const char *cabinName;
        int waitingCount, tokenFrom, tokenTill;
    };
    // ASSERT works here because the lambda returns nothing. A failed one ends this call only, and
    // the test goes on to the next tab.
    const auto expectRows = [](const Answer &answer, const std::vector<Row> &rows) {
        ASSERT_EQ(answer.status, 200) << answer.raw;
        const Json &docs = answer.body["data"]["docs"];
        // Checked first so that the loop does not index past the rows received.
        ASSERT_EQ(docs.size(), rows.size()) << answer.raw;
        // Whole objects are compared, so an extra or missing key fails just as a wrong value does.
        // Row order counts too: the cabins by number, then NEW.
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(docs[i],
                      (Json{{"cabinName", rows[i].cabinName},
                            {"cabinNumber", rows[i].cabinNumber},
                            {"waitingCount", rows[i].waitingCount},
                            {"tokenFrom", rows[i].tokenFrom},
                            {"tokenTill", rows[i].tokenTill}}))
                << i;
    };
    // "Hall Counting": 0, 1 and more waiting ("Patient" / "Patients" on the screen).
    expectRows(hallWaiting("MedicineInfo", "2"),
               {{"01", "Cabin 1", 1, 1101, 1101},
                {"02", "Cabin 2", 3, 2101, 2103},
                {"03", "Cabin 3", 0, 0, 0},
                {"NEW", "New Patients", 2, 7, 8}});
    // "Hall Token": the first hall-limit tokens of each cabin.
    expectRows(hallWaiting("DistanceCategory", "2"),
               {{"01", "Cabin 1", 1, 1101, 1101},
                {"02", "Cabin 2", 2, 2101, 2102},
                {"03", "Cabin 3", 0, 0, 0},
                {"NEW", "New Patients", 2, 7, 8}});
    // Paged like every list; a hall limit that is not a number falls back to the camp's (30).
    const Answer firstPage = hallWaiting("DistanceCategory", "thirty", 1, 3);
    // Four rows at three to a page: the cabins fill the first page and the NEW row is left for the
    // second.
    EXPECT_EQ(firstPage.body["data"]["hasNextPage"], true);
    EXPECT_EQ(firstPage.body["data"]["nextPage"], 2);
    // Index 1 is cabin 2. Its last token is 2103 under the fallback limit, where a limit of 2
    // stopped at 2102.
    EXPECT_EQ(firstPage.body["data"]["docs"][1]["tokenTill"], 2103);
    const Answer lastPage = hallWaiting("DistanceCategory", "thirty", 2, 3);
    EXPECT_EQ(lastPage.body["data"]["hasNextPage"], false);
    EXPECT_EQ(lastPage.body["data"]["docs"].size(), 1u);

    // Patient is a collection the list endpoint accepts, but here useModel is a tab name, so it is
    // refused.
    const Answer unknown = hallWaiting("Patient", "30");
    EXPECT_EQ(unknown.status, 406);
    EXPECT_EQ(unknown.body["message"],
              "NotAcceptableError: useModel Must Be \"MedicineInfo\" (Hall Counting) Or \"DistanceCategory\" (Hall "
              "Token)");
}

} // namespace
