/*
 * Checks what the store gives back on reads: references resolved into embedded records, deleted
 * records still embedded, passwords and tokens blanked, and list texts equal to their dumped
 * replies. SetUp runs before each test and writes one linked chain of records, which the tests
 * then read through one() or the store's list calls. The chain is built with raw writes, since
 * client calls refuse some of its fields and collections. The ids kept in the fixture let a test
 * address or delete single links of the chain.
 */
#include "schema/collections.h"
#include "support/store_fixture.h"

using curavel::store::Json;
using curavel::testing::StoreTest;

namespace {

// A camp with one cabin account, its prescriber and a case taker, and a patient who went through
// the whole flow (allocated to the doctor, prescribed by the prescriber, with feedback and a note).
class StoreRead : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be ready first, because the lines below already write through
        // its store.
        StoreTest::SetUp();
        cabinLevel = accessLevel("Cabin", 3);
        cabin = store->insertRaw("AdminStaff",
                                 {{"staffName", "Cabin 3"},
                                  {"staffContact", "3"},
                                  {"staffPassword", "cabin-secret"},
                                  {"accessLevel", cabinLevel},
                                  {"otp", {{"code", "123456"}}},
                                  {"loginToken", {"session-abc"}}});
        kaur = prescriber("Dr. Kaur", cabin);
        caseTaker = doctor("Dr. Mehta");
        medicine = store->insertRaw("MedicineInfo", {{"valueType", "CABIN MEDICINE"}, {"valueName", "Arnica"}});
        patientId = patient()["_id"].get<std::string>();
        // A raw update, because updateOne refuses any change of patientLevel.
        store->updateRaw("Patient", patientId,
                         {{"doctor", caseTaker}, {"prescribedBy", kaur}, {"patientLevel", "PRESCRIBED"}});
        store->insertRaw("Feedback", {{"patient", patientId}, {"feedback", 9}, {"feedbackType", "PAT"}});
        store->insertRaw("AdminNote", {{"patient", patientId}, {"adminNote", "Diabetic"}});
        const auto posology = store->insertRaw("MedicineInfo", {{"valueType", "CABIN POSOLOGY"}, {"valueName", "TDS"}});
        // One posology fills two fields and cabinPosology is left out, so a read must show both a
        // shared reference and an unset one.
        store->insertRaw("Prescription",
                         {{"patientId", patientId},
                          {"cabinMedicine", medicine},
                          {"sachitPosology", posology},
                          {"vialRepeat", posology},
                          {"prescribedBy", kaur}});
    }

    // The default filter takes active records with status 1, so a test that wants a deleted record
    // must pass its own filter by id.
    Json one(const std::string &model, const Json &where = {{"status", 1}})
    {
        return store->getOne({{"useModel", model}, {"useWhere", where}});
    }

    std::string cabinLevel, cabin, kaur, caseTaker, medicine, patientId;
};

TEST_F(StoreRead, EveryReferenceIsEmbeddedWhole)
{
    const Json patient = one("Patient");
    EXPECT_EQ(patient["distanceCategory"]["distanceCategory"], "Local");
    EXPECT_EQ(patient["doctor"]["doctorName"], "Dr. Mehta");
    EXPECT_EQ(patient["prescribedBy"]["prescriberName"], "Dr. Kaur");
    EXPECT_EQ(patient["prescribedBy"]["cabinNumber"]["staffName"], "Cabin 3");
    EXPECT_EQ(patient["prescribedBy"]["cabinNumber"]["accessLevel"]["accessName"], "Cabin");
    EXPECT_EQ(patient["prescribedBy"]["cabinNumber"]["accessLevel"]["pageControls"]["home"], true);

    const Json feedback = one("Feedback");
    // Four references deep: patient, prescriber, cabin account, level. The 3 is the status given
    // to accessLevel in SetUp, so embedding is not limited to records with status 1.
    EXPECT_EQ(feedback["patient"]["prescribedBy"]["cabinNumber"]["accessLevel"]["status"], 3);
    EXPECT_EQ(one("AdminNote")["patient"]["_id"], patientId);
    // SetUp gave no campSeries, yet it is present and comes first: replies carry unset fields and
    // have their own key order.
    EXPECT_EQ(one("AdminNote").begin().key(), "campSeries");
    EXPECT_TRUE(one("AdminNote")["oldNote"].is_null());

    const Json prescription = one("Prescription");
    EXPECT_EQ(prescription["cabinMedicine"]["valueName"], "Arnica");
    EXPECT_EQ(prescription["cabinMedicine"].size(), 10u);
    EXPECT_TRUE(prescription["cabinPosology"].is_null());
    EXPECT_EQ(prescription["sachitPosology"]["valueName"], "TDS");
    EXPECT_EQ(prescription["vialRepeat"]["valueType"], "CABIN POSOLOGY");
    EXPECT_FALSE(prescription.contains("prescribedBy")); // bookkeeping stays out of replies
    // Here the patient stays a plain id, unlike the patient of a Feedback, which is embedded.
    EXPECT_EQ(prescription["patientId"], patientId);

    const Json staffPrescriber = one("Prescriber");
    EXPECT_TRUE(staffPrescriber["cabinNumber"]["loginToken"].is_array());
}

TEST_F(StoreRead, SoftDeletedTargetsAreStillEmbedded)
{
    // Prescriber, AdminStaff and AccessLevel must go in this order, since an account or level
    // still used by an active record refuses its delete.
    for (const auto &[model, id] :
         std::vector<std::pair<std::string, std::string>>{{"DistanceCategory", defaultCategory},
                                                          {"Doctor", caseTaker},
                                                          {"Prescriber", kaur},
                                                          {"AdminStaff", cabin},
                                                          {"AccessLevel", cabinLevel},
                                                          {"Patient", patientId}})
        store->updateOne(model, id, {{"status", 0}}, true);

    const Json patient = one("Patient", {{"_id", patientId}});
    EXPECT_EQ(patient["status"], 0);
    EXPECT_EQ(patient["distanceCategory"]["status"], 0);
    EXPECT_EQ(patient["doctor"]["status"], 0);
    EXPECT_EQ(patient["prescribedBy"]["cabinNumber"]["accessLevel"]["status"], 0);
    EXPECT_EQ(one("Feedback")["patient"]["_id"], patientId);
    EXPECT_TRUE(one("Patient").is_null());
}

TEST_F(StoreRead, NoSecretInAnyReplyForm)
{
    const auto staffLevel = accessLevel("Desk");
    // Added through insertOne so that the password takes the client path, where it is hashed.
    const Json added = store->insertOne("AdminStaff",
                                        {{"profileImage", ""},
                                         {"accessLevel", staffLevel},
                                         {"staffName", "Desk One"},
                                         {"staffContact", "11"},
                                         {"staffPassword", "desk-secret"}});
    const std::vector<Json> replies{
        added,
        store->updateOne("AdminStaff", added["_id"], {{"staffPassword", "other-secret"}}, false),
        store->getAll({{"useModel", "AdminStaff"}, {"useWhere", {{"status", 1}}}, {"useLimit", 10}}),
        store->getAll({{"useModel", "Patient"}, {"useWhere", {{"status", 1}}}}),
        store->getMultipleAll({{{"useModel", "Prescriber"}, {"useWhere", {{"status", 1}}}},
                               {{"useModel", "AdminStaff"}, {"useWhere", {{"status", 1}}}}}),
        one("Feedback"),
        one("AdminNote"),
        one("AdminStaff", {{"_id", cabin}}),
        store->toReply("AdminStaff", *store->findRaw("AdminStaff", {{"_id", cabin}})),
    };
    for (const auto &reply : replies) {
        // Searching the dumped text finds a leak at any depth, embedded accounts included.
        // "argon2" would betray a password hash, and "secret" occurs in all three passwords used
        // here.
        const std::string text = reply.dump();
        EXPECT_EQ(text.find("argon2"), std::string::npos) << text;
        EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        EXPECT_EQ(text.find("123456"), std::string::npos) << text;
        EXPECT_EQ(text.find("session-abc"), std::string::npos) << text;
    }
    const Json cabinAccount = one("AdminStaff", {{"_id", cabin}});
    // Blanked fields keep their keys, with an empty text, null or an empty array as value.
    EXPECT_EQ(cabinAccount["staffPassword"], "");
    EXPECT_TRUE(cabinAccount["otp"].is_null());
    EXPECT_EQ(cabinAccount["loginToken"], Json::array());
}

TEST_F(StoreRead, GetOneAnswersNullWhenNothingMatches)
{
    // An empty, null, numeric, unknown or malformed id gives null and not a refusal.
    for (const Json &where : {Json{{"_id", ""}}, Json{{"_id", nullptr}}, Json{{"_id", 12}},
                              Json{{"_id", "0123456789abcdef01234567"}}, Json{{"_id", "'; DROP TABLE Patient; --"}}})
        EXPECT_TRUE(one("Prescriber", where).is_null()) << where.dump();
    EXPECT_EQ(one("Prescriber", {{"_id", kaur}})["cabinNumber"]["staffContact"], "3");
}

// List pages are written as text straight from the rows: byte for byte what dumping the reply gives,
// for every collection, whole or paged, with texts that need escaping.
TEST_F(StoreRead, ListTextsAreTheBytesOfTheirReplies)
{
    // The quote, backslash, tab and \x01 must be escaped in JSON, while \x7F and the multibyte
    // letters need not be. This second active patient also makes a limit of 1 cut the Patient
    // list.
    patient({{"patientName", "Quote \" back\\slash\ttab \x01 \x7F ਗੁਰਪ੍ਰੀਤ"}, {"district", "\u212Aelvin"}});
    for (const auto &collection : curavel::schema::collections())
        for (const Json &paging : {Json::object(), Json{{"useLimit", 1}, {"usePage", 1}}}) {
            Json document = paging;
            document["useModel"] = std::string(collection.name);
            EXPECT_EQ(curavel::store::replyDump(store->getAll(document)), store->getAllText(document))
                << document.dump();
        }
}

} // namespace
