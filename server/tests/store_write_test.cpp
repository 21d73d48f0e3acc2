#include "support/store_fixture.h"

#include "auth/password.h"
#include "store/object_id.h"

using curavel::store::Json;
using curavel::testing::StoreTest;

namespace {

class StoreWrite : public StoreTest
{
};

std::vector<std::string> keysOf(const Json &record)
{
    std::vector<std::string> keys;
    for (const auto &item : record.items())
        keys.push_back(item.key());
    return keys;
}

TEST_F(StoreWrite, InsertedPatientHasEveryKeyInOrderWithItsDefaults)
{
    store->insertRaw("BusinessInfo", {{"businessName", "Camp"}, {"preferredLanguage", "PUNJABI"}});
    const Json record = patient();

    const std::vector<std::string> order{
        "_id", "patientType", "patientLevel", "patientName", "favourOf", "favourName", "contactNo", "patientDob",
        "district", "distanceCategory", "additionalContactNo", "additionalEmail", "bloodGroup", "maritalStatus",
        "preferredLanguage", "tokenCabin", "tokenNo", "tokenNoDisplay", "checkInAt", "allocatedNo",
        "allocatedNoDisplay", "campSeries", "formPrinted", "isInCabin", "cabinInAt", "rxWindow", "rxSeries",
        "rxNoDisplay", "cabinOutAt", "complaints", "videographyTokenNo", "videoAt", "printBatch", "printAt",
        "profileImage", "status", "createdAt", "updatedAt", "doctor", "prescribedBy"};
    EXPECT_EQ(keysOf(record), order);
    EXPECT_TRUE(curavel::store::isObjectId(record["_id"].get<std::string>()));
    EXPECT_EQ(record["patientType"], "NEW");
    EXPECT_EQ(record["patientLevel"], "PREREG");
    EXPECT_EQ(record["status"], 1);
    EXPECT_EQ(record["patientDob"], "1990-04-12T00:00:00.000Z");
    EXPECT_EQ(record["preferredLanguage"], "PUNJABI");
    EXPECT_EQ(record["tokenCabin"], "");
    EXPECT_EQ(record["additionalEmail"], "");
    EXPECT_EQ(record["isInCabin"], false);
    for (const char *number : {"tokenNo", "allocatedNo", "rxWindow", "rxSeries", "videographyTokenNo"}) {
        EXPECT_TRUE(record[number].is_number_integer()) << number;
        EXPECT_EQ(record[number], 0) << number;
    }
    for (const char *stage : {"checkInAt", "cabinInAt", "cabinOutAt", "videoAt", "printAt"})
        EXPECT_EQ(record[stage], "1970-01-01T00:00:00.000Z") << stage;
    EXPECT_TRUE(record["doctor"].is_null());
    EXPECT_TRUE(record["prescribedBy"].is_null());
    EXPECT_EQ(record["createdAt"], record["updatedAt"]);
    EXPECT_EQ(record["createdAt"].get<std::string>().size(), 24u);
    EXPECT_EQ(record["distanceCategory"]["_id"], defaultCategory);
    EXPECT_EQ(keysOf(record["distanceCategory"]),
              (std::vector<std::string>{"_id", "distanceCategory", "limitFromNew", "limitToNew", "limitFromOld",
                                        "limitToOld", "status", "createdAt", "updatedAt"}));
    // Hidden bookkeeping is absent until a camp operation sets it.
    const auto stored = store->findRaw("Patient", {{"_id", record["_id"]}});
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains("isPrinted"));
}

TEST_F(StoreWrite, ClientValuesAreCoercedToTheStoredKinds)
{
    const auto cabinLevel = accessLevel("Cabin", 3);
    const auto cabin = staff("Cabin 3", "3", cabinLevel);
    const auto chosen = prescriber("Dr. Kaur", cabin);
    const Json folderCase = patient({{"patientType", "OLD"},
                                      {"campSeries", "C7"},
                                      {"allocatedNo", "125"},
                                      {"allocatedNoDisplay", "C7-125"},
                                      {"prescribedBy", chosen}});
    EXPECT_EQ(folderCase["patientType"], "OLD");
    EXPECT_EQ(folderCase["allocatedNo"], 125);
    EXPECT_EQ(folderCase["prescribedBy"]["_id"], chosen);
    EXPECT_TRUE(patient({{"prescribedBy", ""}})["prescribedBy"].is_null());

    const Json limits = store->insertOne("DistanceCategory", {{"distanceCategory", "Far"},
                                                              {"limitFromNew", "201"},
                                                              {"limitToNew", "300"},
                                                              {"limitFromOld", "1"},
                                                              {"limitToOld", "9"}});
    EXPECT_EQ(limits["limitFromNew"], 201);
    EXPECT_EQ(limits["limitToNew"], 300);

    const auto camp = store->insertRaw("BusinessInfo", {{"businessName", "Camp"}});
    EXPECT_EQ(store->updateOne("BusinessInfo", camp, {{"hallLimit", "30"}}, false)["hallLimit"].dump(), "30");

    const auto patientId = folderCase["_id"].get<std::string>();
    EXPECT_EQ(store->insertOne("Feedback", {{"campSeries", "C7"},
                                            {"patient", patientId},
                                            {"feedback", "8"},
                                            {"feedbackType", "PAT"}})["feedback"],
              8);
    EXPECT_EQ(store->insertOne("MemberMedia", {{"profileImage", "a.jpg"},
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
        {"Patient", {{"distanceCategory", "0123456789abcdef01234567"}},
         "Distance Category names no existing DistanceCategory"},
        {"Patient", {{"distanceCategory", ""}}, "Distance Category Required"},
        {"Patient", {{"campSeries", "C-7"}}, "Camp Series must not contain \"-\""},
        {"BusinessInfo", {{"newCampStart", 5}}, "New Camp Start cannot be changed in BusinessInfo"},
        {"BusinessInfo", {{"hallLimit", "thirty"}}, "Hall Limit must be a whole number"},
        {"BusinessInfo", {{"preferredLanguage", "FRENCH"}}, "Preferred Language cannot be \"FRENCH\""},
    };
    for (const auto &c : cases) {
        const std::string id = c.model == "Patient" ? someone : camp;
        int status = 0;
        EXPECT_EQ(refusal([&] { store->updateOne(c.model, id, c.data, false); }, &status),
                  "NotAcceptableError: " + c.message)
            << c.data.dump();
        EXPECT_EQ(status, 406);
    }
    EXPECT_EQ(store->findRaw("Patient", {{"_id", someone}})->at("tokenNo"), 0);
}

} // namespace
