/*
 * Checks what the store accepts, converts, refuses and keeps on writes. Client values go through
 * insertOne and updateOne, which convert them and refuse fields kept by the server; insertRaw and
 * updateRaw may set such fields but still check ids, references and kinds. Results are read from
 * the reply, or through findRaw where a reply blanks or leaves out a field. Refusals are compared
 * word for word, so a changed message in the store needs the same change here. The last test runs
 * writers on several threads to check that each keeps or loses just its own work.
 */
#include "support/store_fixture.h"

#include "crypto/password.h"
#include "store/object_id.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using curavel::store::Json;
using curavel::testing::StoreTest;

namespace {

// Adds nothing to the base fixture, so each test first writes the levels, cabins and camp it
// needs.
class StoreWrite : public StoreTest
{};

// Returns the keys in the order in which the record iterates them. Comparing the whole list with
// an expected one catches a missing, an extra and a misplaced key at once.
std::vector<std::string> keysOf(const Json &record)
{
    std::vector<std::string> keys;
    for (const auto &item : record.items())
        keys.push_back(item.key());
    return keys;
}

TEST_F(StoreWrite, InsertedPatientHasEveryKeyInOrderWithItsDefaults)
{
    // Written before the patient so that the camp's language is already there when the patient is
    // made; PUNJABI is expected in the record below.
    store->insertRaw("BusinessInfo", {{"businessName", "Camp"}, {"preferredLanguage", "PUNJABI"}});
    const Json record = patient();

    const std::vector<std::string> order{"_id",
                                         "patientType",
                                         "patientLevel",
                                         "patientName",
                                         "favourOf",
                                         "favourName",
                                         "contactNo",
                                         "patientDob",
                                         "district",
                                         "distanceCategory",
                                         "additionalContactNo",
                                         "additionalEmail",
                                         "bloodGroup",
                                         "maritalStatus",
                                         "preferredLanguage",
                                         "tokenCabin",
                                         "tokenNo",
                                         "tokenNoDisplay",
                                         "checkInAt",
                                         "allocatedNo",
                                         "allocatedNoDisplay",
                                         "campSeries",
                                         "formPrinted",
                                         "isInCabin",
                                         "cabinInAt",
                                         "rxWindow",
                                         "rxSeries",
                                         "rxNoDisplay",
                                         "cabinOutAt",
                                         "complaints",
                                         "videographyTokenNo",
                                         "videoAt",
                                         "printBatch",
                                         "printAt",
                                         "profileImage",
                                         "status",
                                         "createdAt",
                                         "updatedAt",
                                         "doctor",
                                         "prescribedBy",
                                         "correctedAfterPrinting"};
    EXPECT_EQ(keysOf(record), order);
    EXPECT_TRUE(curavel::store::isObjectId(record["_id"].get<std::string>()));
    EXPECT_EQ(record["patientType"], "NEW");
    EXPECT_EQ(record["patientLevel"], "PREREG");
    EXPECT_EQ(record["status"], 1);
    // A date without a time is kept as midnight UTC with milliseconds. That form has 24
    // characters, which is the length checked for createdAt further down.
    EXPECT_EQ(record["patientDob"], "1990-04-12T00:00:00.000Z");
    EXPECT_EQ(record["preferredLanguage"], "PUNJABI");
    EXPECT_EQ(record["tokenCabin"], "");
    EXPECT_EQ(record["additionalEmail"], "");
    EXPECT_EQ(record["isInCabin"], false);
    // The kind is checked apart from the value because JSON comparison treats 0.0 as equal to 0.
    for (const char *number : {"tokenNo", "allocatedNo", "rxWindow", "rxSeries", "videographyTokenNo"}) {
        EXPECT_TRUE(record[number].is_number_integer()) << number;
        EXPECT_EQ(record[number], 0) << number;
    }
    // A stage not yet reached holds the start of 1970 rather than null, so code that reads these
    // times cannot test for null to see whether the stage took place.
    for (const char *stage : {"checkInAt", "cabinInAt", "cabinOutAt", "videoAt", "printAt"})
        EXPECT_EQ(record[stage], "1970-01-01T00:00:00.000Z") << stage;
    EXPECT_TRUE(record["doctor"].is_null());
    EXPECT_TRUE(record["prescribedBy"].is_null());
    // On insert both times must be the same value, so a record never edited can be told by their
    // equality.
    EXPECT_EQ(record["createdAt"], record["updatedAt"]);
    EXPECT_EQ(record["createdAt"].get<std::string>().size(), 24u);
    EXPECT_EQ(record["distanceCategory"]["_id"], defaultCategory);
    EXPECT_EQ(keysOf(record["distanceCategory"]),
              (std::vector<std::string>{"_id", "distanceCategory", "limitFromNew", "limitToNew", "limitFromOld",
                                        "limitToOld", "status", "createdAt", "updatedAt"}));
    // Hidden bookkeeping is absent until a camp operation sets it.
    const auto stored = store->findRaw("Patient", {{"_id", record["_id"]}});
    // An ASSERT, since the next line dereferences the result and must not run on an empty one.
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains("isPrinted"));
}

TEST_F(StoreWrite, ClientValuesAreCoercedToTheStoredKinds)
{
    const auto cabinLevel = accessLevel("Cabin", 3);
    const auto cabin = staff("Cabin 3", "3", cabinLevel);
    const auto chosen = prescriber("Dr. Kaur", cabin);
    // The number is sent as the text "125". The check below compares it with the integer 125, and
    // a JSON text never equals a number, so it fails if the value is stored unconverted.
    const Json folderCase = patient({{"patientType", "OLD"},
                                     {"campSeries", "C7"},
                                     {"allocatedNo", "125"},
                                     {"allocatedNoDisplay", "C7-125"},
                                     {"prescribedBy", chosen}});
    EXPECT_EQ(folderCase["patientType"], "OLD");
    EXPECT_EQ(folderCase["allocatedNo"], 125);
    EXPECT_EQ(folderCase["prescribedBy"]["_id"], chosen);
    // An empty text clears an optional reference to null. The required distanceCategory is refused
    // for the same input in RefusesWhatAClientMayNotWrite.
    EXPECT_TRUE(patient({{"prescribedBy", ""}})["prescribedBy"].is_null());

    const Json limits = store->insertOne("DistanceCategory",
                                         {{"distanceCategory", "Far"},
                                          {"limitFromNew", "201"},
                                          {"limitToNew", "300"},
                                          {"limitFromOld", "1"},
                                          {"limitToOld", "9"}});
    EXPECT_EQ(limits["limitFromNew"], 201);
    EXPECT_EQ(limits["limitToNew"], 300);

    const auto camp = store->insertRaw("BusinessInfo", {{"businessName", "Camp"}});
    // The dumped form tells the kinds apart: the number gives 30, a text would give it in quotes
    // and a floating value would give 30.0.
    EXPECT_EQ(store->updateOne("BusinessInfo", camp, {{"hallLimit", "30"}}, false)["hallLimit"].dump(), "30");

    const auto patientId = folderCase["_id"].get<std::string>();
    EXPECT_EQ(
        store->insertOne(
            "Feedback",
            {{"campSeries", "C7"}, {"patient", patientId}, {"feedback", "8"}, {"feedbackType", "PAT"}})["feedback"],
        8);
    // 2024 is a leap year, so 29 February is a real day and is accepted; the same day in 2023 is
    // refused in the next test.
    EXPECT_EQ(store->insertOne("MemberMedia",
                               {{"profileImage", "a.jpg"},
                                {"memberId", patientId},
                                {"entryType", "Report"},
                                {"mediaDate", "2024-02-29"},
                                {"remarks", ""}})["mediaDate"],
              "2024-02-29T00:00:00.000Z");
}

TEST_F(StoreWrite, RefusesWhatAClientMayNotWrite)
{
    const auto someone = patient()["_id"].get<std::string>();
    const auto camp = store->insertRaw("BusinessInfo", {{"businessName", "Camp"}});
    // Each row is one update that must fail as a whole. "12A" is not read as 12, and 2023-02-29
    // has the right form but is no real day. A dash is refused in campSeries, while display
    // numbers such as C7-125 join series and number with one.
    const struct
    {
        std::string model;
        Json data;
        std::string message;
    } cases[] = {
        {"Patient", {{"tokenNo", 5}}, "Token No cannot be changed in Patient"},
        {"Patient", {{"patientLevel", "TOKEN"}}, "Patient Level cannot be changed in Patient"},
        {"Patient", {{"status", 2}}, "Status cannot be changed in Patient (delete instead)"},
        {"Patient", {{"_id", someone}}, "_id cannot be changed in Patient"},
        {"Patient", {{"isPrinted", true}}, "Is Printed cannot be changed in Patient"},
        {"Patient", {{"shoeSize", 9}}, "Unknown field \"shoeSize\" for Patient"},
        {"Patient", {{"allocatedNo", "12A"}}, "Allocated No must be a whole number"},
        {"Patient", {{"patientDob", "12/04/1990"}}, "Patient Dob must be a date as yyyy-MM-dd"},
        {"Patient", {{"patientDob", "2023-02-29"}}, "Patient Dob must be a date as yyyy-MM-dd"},
        {"Patient", {{"patientName", 42}}, "Patient Name must be a text"},
        {"Patient",
         {{"distanceCategory", "0123456789abcdef01234567"}},
         "Distance Category names no existing DistanceCategory"},
        {"Patient", {{"distanceCategory", ""}}, "Distance Category Required"},
        {"Patient", {{"campSeries", "C-7"}}, "Camp Series must not contain \"-\""},
        {"BusinessInfo", {{"newCampStart", 5}}, "New Camp Start cannot be changed in BusinessInfo"},
        {"BusinessInfo", {{"hallLimit", "thirty"}}, "Hall Limit must be a whole number"},
        {"BusinessInfo", {{"preferredLanguage", "FRENCH"}}, "Preferred Language cannot be \"FRENCH\""},
    };
    for (const auto &c : cases) {
        // The table holds only Patient and BusinessInfo rows; a row for another model needs an id
        // of its own here, or it would fail with the message for an unknown id.
        const std::string id = c.model == "Patient" ? someone : camp;
        int status = 0;
        EXPECT_EQ(refusal([&] { store->updateOne(c.model, id, c.data, false); }, &status),
                  "NotAcceptableError: " + c.message)
            << c.data.dump();
        EXPECT_EQ(status, 406);
    }
    // Read from the store itself: the refused tokenNo of 5 has left the stored 0 in place.
    EXPECT_EQ(store->findRaw("Patient", {{"_id", someone}})->at("tokenNo"), 0);
}

TEST_F(StoreWrite, UpdateSetsOnlyTheGivenKeys)
{
    const auto camp = store->insertRaw("BusinessInfo", {{"businessName", "Camp"}, {"city", "Moga"}, {"hallLimit", 20}});
    // A copy of the stored record taken before the update, so the loop can hold every earlier key
    // against the reply.
    const Json before = *store->findRaw("BusinessInfo", {{"_id", camp}});
    const Json after = store->updateOne("BusinessInfo", camp, {{"hallLimit", "30"}}, false);
    for (const auto &item : before.items()) {
        // hallLimit is the field being changed, and updatedAt may move with any update.
        if (item.key() == "hallLimit" || item.key() == "updatedAt")
            continue;
        EXPECT_EQ(after[item.key()], item.value()) << item.key();
    }
    EXPECT_EQ(after["hallLimit"], 30);

    const Json record = patient();
    const auto id = record["_id"].get<std::string>();
    const Json edited = store->updateOne("Patient", id, {{"profileImage", "p.jpg"}}, false);
    EXPECT_EQ(edited["profileImage"], "p.jpg");
    EXPECT_EQ(edited["patientName"], record["patientName"]);
    EXPECT_EQ(edited["createdAt"], record["createdAt"]);

    // An unknown, an empty and a malformed id all get the same answer, so the caller is not told
    // which of them it was.
    for (const std::string unknown : {"0123456789abcdef01234567", "", "not-an-id"})
        EXPECT_EQ(refusal([&] {
                      store->updateOne("Patient", unknown, {{"patientName", "X"}}, false);
                  }),
                  "NotAcceptableError: No Patient record has this id");
    // The id belongs to a Patient. Ids are looked up within the named model, so it does not count
    // as a Doctor.
    EXPECT_EQ(refusal([&] {
                  store->updateOne("Doctor", id, {{"doctorName", "X"}}, false);
              }),
              "NotAcceptableError: No Doctor record has this id");
}

TEST_F(StoreWrite, SoftDeleteAcceptsExactlyStatusZero)
{
    const auto id = patient()["_id"].get<std::string>();
    // The delete form takes no conversion and no company: the text "0" is refused although other
    // number fields accept texts, and so is a second key next to a correct status.
    for (const Json &wrong : {Json{{"status", 1}}, Json{{"status", "0"}}, Json{{"status", 0}, {"patientName", "X"}},
                              Json::object(), Json(nullptr)})
        EXPECT_EQ(refusal([&] { store->updateOne("Patient", id, wrong, true); }),
                  "NotAcceptableError: A delete must send exactly {\"status\": 0}")
            << wrong.dump();
    EXPECT_EQ(store->updateOne("Patient", id, {{"status", 0}}, true)["status"], 0);
    // The record is still found after its delete, with status 0; deleting marks the row and does
    // not remove it.
    EXPECT_EQ(store->findRaw("Patient", {{"_id", id}})->at("status"), 0);

    // The camp record refuses even the correct delete form.
    const auto camp = store->insertRaw("BusinessInfo", {{"businessName", "Camp"}});
    EXPECT_EQ(refusal([&] {
                  store->updateOne("BusinessInfo", camp, {{"status", 0}}, true);
              }),
              "NotAcceptableError: BusinessInfo records cannot be deleted");
}

TEST_F(StoreWrite, StaffPasswordsAreHashedAndKeptWhenNotChanged)
{
    const auto level = accessLevel("Desk");
    const Json added = store->insertOne("AdminStaff",
                                        {{"profileImage", ""},
                                         {"accessLevel", level},
                                         {"staffName", "Desk One"},
                                         {"staffContact", "11"},
                                         {"staffPassword", "abc"}});
    const auto id = added["_id"].get<std::string>();
    // Replies blank the password, so the stored hash is read through findRaw. It is read anew at
    // each call, while first keeps the hash from the insert for comparison.
    const auto hash = [&] {
        return store->findRaw("AdminStaff", {{"_id", id}})->at("staffPassword").get<std::string>();
    };
    const std::string first = hash();
    // The stored text is a hash, so it is checked by verifying the password and not by comparing
    // texts. "abc" has 3 characters, the shortest length allowed.
    EXPECT_TRUE(curavel::crypto::verifyPassword("abc", first));

    // enablePassword and removeLogin are accepted here although they are not stored as fields;
    // with both false and no password sent, the hash stays as it was.
    store->updateOne(
        "AdminStaff", id,
        {{"staffName", "Desk 1"}, {"staffContact", "11"}, {"enablePassword", false}, {"removeLogin", false}}, false);
    // An empty password in an update means keep the old one, so a form may send the blanked value
    // back unchanged.
    store->updateOne("AdminStaff", id, {{"staffPassword", ""}}, false);
    EXPECT_EQ(hash(), first);
    store->updateOne("AdminStaff", id, {{"staffPassword", "new-one"}, {"enablePassword", true}}, false);
    EXPECT_TRUE(curavel::crypto::verifyPassword("new-one", hash()));
    EXPECT_FALSE(store->findRaw("AdminStaff", {{"_id", id}})->contains("enablePassword"));

    // The tokens are set with a raw update because a client may only empty the list, as the
    // refusal below shows.
    store->updateRaw("AdminStaff", id, {{"loginToken", {"session-1", "session-2"}}});
    store->updateOne("AdminStaff", id, {{"loginToken", Json::array()}, {"removeLogin", true}}, false);
    EXPECT_EQ(store->findRaw("AdminStaff", {{"_id", id}})->at("loginToken"), Json::array());

    EXPECT_EQ(refusal([&] {
                  store->updateOne("AdminStaff", id, {{"loginToken", {"forged"}}}, false);
              }),
              "NotAcceptableError: Login Token can only be emptied");
    // Two characters, one short of the lower limit.
    EXPECT_EQ(refusal([&] {
                  store->updateOne("AdminStaff", id, {{"staffPassword", "ab"}}, false);
              }),
              "NotAcceptableError: The password must have 3 to 128 characters");
    EXPECT_EQ(refusal([&] {
                  store->updateOne("AdminStaff", id, {{"otp", "1234"}}, false);
              }),
              "NotAcceptableError: Otp cannot be changed in AdminStaff");
    // On insert there is no older hash to keep, so a missing password is refused.
    EXPECT_EQ(refusal([&] {
                  store->insertOne("AdminStaff", {{"accessLevel", level}, {"staffName", "No Password"}});
              }),
              "NotAcceptableError: Staff Password Required");
}

TEST_F(StoreWrite, NewAccessLevelsStartRestrictedAndTakeOnlyKnownControls)
{
    const Json level = store->insertOne("AccessLevel", {{"accessName", "Reception"}});
    EXPECT_EQ(level["status"], 1);
    // The count is fixed, so adding or removing a page control means changing this number too.
    EXPECT_EQ(level["pageControls"].size(), 24u);
    EXPECT_EQ(level["pageControls"]["home"], true);
    EXPECT_EQ(level["pageControls"]["loginControls"], false);
    EXPECT_EQ(level["activityControls"]["add_data"], false);
    EXPECT_EQ(level["activityControls"]["notify1"], 0);

    const auto id = level["_id"].get<std::string>();
    const Json changed =
        store->updateOne("AccessLevel", id, {{"activityControls", {{"add_data", true}, {"notify2", 3}}}}, false);
    // The given object replaces the old one as a whole and is not merged into it: notify1 was 0
    // before and is gone afterwards. A caller that wants to keep the other controls must send them
    // all.
    EXPECT_EQ(changed["activityControls"], Json({{"add_data", true}, {"notify2", 3}}));
    // Allowed values depend on the key: notify2 took 3 above, while notify1 refuses 2. Nor are
    // numbers turned into booleans, so home refuses 1.
    const struct
    {
        Json data;
        std::string message;
    } cases[] = {
        {{{"pageControls", {{"admin", true}}}}, "Page Controls has no key \"admin\""},
        {{{"pageControls", {{"home", 1}}}}, "Page Controls: \"home\" has a value it cannot take"},
        {{{"activityControls", {{"notify1", 2}}}}, "Activity Controls: \"notify1\" has a value it cannot take"},
        {{{"pageControls", "all"}}, "Page Controls must be an object"},
        {{{"status", 2}}, "Status cannot be changed in AccessLevel (delete instead)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal([&] { store->updateOne("AccessLevel", id, c.data, false); }),
                  "NotAcceptableError: " + c.message);
}

TEST_F(StoreWrite, InsertsAreRefusedWhereClientsNeverAdd)
{
    // The cabin and the patient give real ids that are then used in the wrong place: cabin as a
    // memberId and patientId as a cabinNumber. A reference must name a record of the right model,
    // not just an existing id.
    const auto cabin = staff("Cabin 3", "3", accessLevel("Cabin", 3));
    const auto patientId = patient()["_id"].get<std::string>();
    // The first four models refuse every client insert, whatever the data. The others fail on one
    // field each, and texts are judged by their number: feedback "11" is above 10, and limits "50"
    // to "10" run backwards.
    const struct
    {
        std::string model;
        Json data;
        std::string message;
    } cases[] = {
        {"BusinessInfo", {{"businessName", "Second camp"}}, "BusinessInfo records cannot be added here"},
        {"AdminNote", {{"adminNote", "x"}}, "AdminNote records cannot be added here"},
        {"Prescription", {{"visitDetails", "x"}}, "Prescription records cannot be added here"},
        {"PrintBatch", {{"printWindow", "100"}}, "PrintBatch records cannot be added here"},
        {"Prescriber", {{"prescriberName", "Dr. X"}, {"cabinNumber", ""}}, "Cabin Number Required"},
        {"Prescriber",
         {{"prescriberName", "Dr. X"}, {"cabinNumber", patientId}},
         "Cabin Number names no existing AdminStaff"},
        {"Feedback",
         {{"patient", patientId}, {"feedback", "11"}, {"feedbackType", "PAT"}},
         "Feedback must be from 1 to 10"},
        {"Feedback", {{"patient", patientId}, {"feedback", "7"}}, "Feedback Type Required"},
        {"MemberMedia", {{"memberId", cabin}, {"entryType", "Report"}}, "Member Id names no existing Patient"},
        {"MedicineInfo", {{"valueType", "TABLET"}, {"valueName", "X"}}, "Value Type cannot be \"TABLET\""},
        {"DistanceCategory",
         {{"distanceCategory", "Odd"}, {"limitFromNew", "50"}, {"limitToNew", "10"}},
         "Limit From New must not be more than Limit To New"},
        {"Patient", {{"patientName", "No category"}}, "Distance Category Required"},
        {"Patient", {{"patientType", "VIP"}, {"distanceCategory", defaultCategory}}, "Patient Type cannot be \"VIP\""},
        {"Doctor", Json::array({"doctorName"}), "useData must be an object"},
    };
    for (const auto &c : cases) {
        int status = 0;
        EXPECT_EQ(refusal([&] { store->insertOne(c.model, c.data); }, &status), "NotAcceptableError: " + c.message)
            << c.model << " " << c.data.dump();
        EXPECT_EQ(status, 406);
    }
    // None of the refused Prescriber inserts may leave a record behind.
    EXPECT_TRUE(store->findAllRaw("Prescriber", Json::object()).empty());

    const Json kaur =
        store->insertOne("Prescriber", {{"profileImage", ""}, {"cabinNumber", cabin}, {"prescriberName", "Dr. Kaur"}});
    EXPECT_EQ(kaur["cabinNumber"]["_id"], cabin);
    const auto far = store->insertOne("DistanceCategory",
                                      {{"distanceCategory", "Far"}, {"limitFromNew", "1"}, {"limitToNew", "50"}});
    // Only the lower limit is sent. It must be checked against the stored upper one: 60 is more
    // than 50, so the update is refused although the sent data holds no conflict by itself.
    EXPECT_EQ(refusal([&] {
                  store->updateOne("DistanceCategory", far["_id"], {{"limitFromNew", "60"}}, false);
              }),
              "NotAcceptableError: Limit From New must not be more than Limit To New");
}

TEST_F(StoreWrite, RegistrationNumbersAreUniqueAmongActivePatientsOfASeries)
{
    // The number comes as a text here and as an integer in the second insert. Both become 125, so
    // they must clash.
    const Json first = patient({{"patientType", "OLD"}, {"campSeries", "C7"}, {"allocatedNo", "125"}});
    EXPECT_EQ(refusal([&] {
                  patient({{"patientType", "OLD"}, {"campSeries", "C7"}, {"allocatedNo", 125}});
              }),
              "NotAcceptableError: This Regn # is already given to another patient of the series");
    // The same number in another series is no duplicate.
    patient({{"patientType", "OLD"}, {"campSeries", "C8"}, {"allocatedNo", 125}});
    // Deleting the first patient frees C7 number 125, since only active patients count; the last
    // insert must then pass.
    store->updateOne("Patient", first["_id"], {{"status", 0}}, true);
    patient({{"patientType", "OLD"}, {"campSeries", "C7"}, {"allocatedNo", 125}});
}

TEST_F(StoreWrite, ServerInsertsKeepAGivenIdAndCheckReferences)
{
    // A valid id given by the server is kept and returned, where otherwise the store makes one.
    // Using it twice is refused and does not overwrite the first record.
    const std::string marked = "6346e5cecd81c6d6951d3c1b";
    EXPECT_EQ(store->insertRaw("DistanceCategory", {{"_id", marked}, {"distanceCategory", "Marked"}}), marked);
    EXPECT_EQ(refusal([&] {
                  store->insertRaw("DistanceCategory", {{"_id", marked}, {"distanceCategory", "Again"}});
              }),
              "NotAcceptableError: A DistanceCategory record with this id already exists");
    EXPECT_EQ(refusal([&] {
                  store->insertRaw("Doctor", {{"_id", "doctor-1"}});
              }),
              "NotAcceptableError: _id is not a valid id");
    EXPECT_EQ(refusal([&] {
                  store->insertRaw("Patient", {{"distanceCategory", "0123456789abcdef01234567"}});
              }),
              "NotAcceptableError: Distance Category names no existing DistanceCategory");
    EXPECT_EQ(refusal([&] {
                  store->insertRaw("Patient", {{"patientName", "No category"}});
              }),
              "NotAcceptableError: Distance Category Required");
    EXPECT_EQ(refusal([&] {
                  store->insertRaw("Prescriber", {{"cabinNumber", ""}});
              }),
              "NotAcceptableError: Cabin Number Required");
    // Raw inserts also check the key names themselves: one with a space is refused.
    EXPECT_EQ(refusal([&] {
                  store->insertRaw("Patient", {{"bad key", 1}});
              }),
              "NotAcceptableError: The key \"bad key\" cannot be stored in Patient");
    // marked is the id of a category, so it fits distanceCategory but is refused as a tokenCabin,
    // which must name an AdminStaff record.
    const auto id = patient({{"distanceCategory", marked}})["_id"].get<std::string>();
    EXPECT_EQ(refusal([&] {
                  store->updateRaw("Patient", id, {{"tokenCabin", marked}});
              }),
              "NotAcceptableError: Token Cabin names no existing AdminStaff");
    EXPECT_EQ(refusal([&] {
                  store->updateRaw("Patient", id, {{"tokenNo", "seven"}});
              }),
              "NotAcceptableError: Token No must be a whole number");
}

TEST_F(StoreWrite, RecordsInUseCannotBeDeleted)
{
    const auto level = accessLevel("Cabin", 3);
    const auto cabin = staff("Cabin 3", "3", level);
    const auto kaur = prescriber("Dr. Kaur", cabin);
    // The refusal counts the active records that point here and names the field they use, which is
    // why an AdminStaff record is called Cabin Number in the second message.
    EXPECT_EQ(refusal([&] {
                  store->updateOne("AccessLevel", level, {{"status", 0}}, true);
              }),
              "NotAcceptableError: This Access Level is still used by 1 active AdminStaff record");
    EXPECT_EQ(refusal([&] {
                  store->updateOne("AdminStaff", cabin, {{"status", 0}}, true);
              }),
              "NotAcceptableError: This Cabin Number is still used by 1 active Prescriber record");
    // Deletes must run from the user to the used: prescriber, then account, then level. Each one
    // removes the last active reference to the next, and a deleted record no longer holds anything
    // back.
    store->updateOne("Prescriber", kaur, {{"status", 0}}, true);
    store->updateOne("AdminStaff", cabin, {{"status", 0}}, true);
    EXPECT_EQ(store->updateOne("AccessLevel", level, {{"status", 0}}, true)["status"], 0);
}

TEST_F(StoreWrite, RefusalsQuotingLongInputStayValidText)
{
    // Thirty one-byte letters are followed by letters of three bytes each in UTF-8. A message that
    // cut the name at byte 40, for example, would keep three of those letters and one stray byte
    // of the fourth.
    const std::string name(30, 'x');
    const std::string message = refusal([&] { store->insertOne("Doctor", {{name + "ਪੰਜਾਬੀ ਨਾਮ", "x"}}); });
    // Dumping throws on text that is not valid UTF-8, so a letter cut in half would show up here.
    EXPECT_NO_THROW(Json(message).dump()) << message;
    EXPECT_NE(message.find("Unknown field"), std::string::npos);
}

// Writers queued behind a long write join its transaction on SQLite: a writer whose work fails loses
// only its own changes, every other write is kept, and the audit chain holds them all.
TEST_F(StoreWrite, WritersQueuedTogetherKeepTheirOwnOutcomes)
{
    constexpr int writers = 8;
    // Set from inside the first transaction, so the other writers start only once that one is open
    // and has written its patient.
    std::promise<void> holding;
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        store->transaction([&] {
            patient({{"patientName", "Queued 0"}});
            holding.set_value();
            // Keeps the transaction open long enough for the other writers to arrive and queue
            // behind it.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        });
    });
    holding.get_future().wait();
    // Atomic because several threads add to it.
    std::atomic<int> refused = 0;
    for (int w = 1; w < writers; ++w)
        threads.emplace_back([&, w] {
            // The refusal has to be caught inside the thread; an exception leaving a thread's
            // function ends the whole program.
            try {
                store->transaction([&] {
                    patient({{"patientName", "Queued " + std::to_string(w)}});
                    // Odd writers fail after their insert, so there is a change to undo.
                    if (w % 2)
                        curavel::notAcceptable("Odd writers change their mind");
                });
            } catch (const curavel::Refusal &) {
                ++refused;
            }
        });
    // All threads must be done before the counts and records are read, and before the locals they
    // refer to go away.
    for (auto &thread : threads)
        thread.join();

    // Of the writers 1 to 7, the odd ones 1, 3, 5 and 7 are refused, which makes 4, half of 8.
    EXPECT_EQ(refused, writers / 2);
    // Writer 0 is the long one and counts as even, so the patients 0, 2, 4 and 6 must exist and
    // the others must not.
    for (int w = 0; w < writers; ++w)
        EXPECT_EQ(store->findRaw("Patient", {{"patientName", "Queued " + std::to_string(w)}}).has_value(), w % 2 == 0)
            << w;
    // Undoing one writer's part must not break the chain for the writes kept around it.
    EXPECT_FALSE(store->verifyAudit().problem);
}

} // namespace
