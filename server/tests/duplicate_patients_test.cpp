// The duplicate check of the registration form over HTTP: which registered patients a new one may
// be, and the keys it compares in a camp written before they existed.
#include "support/store_fixture.h"
#include "support/test_camp_server.h"
#include "tenancy/access_level.h"

#include <gtest/gtest.h>

using namespace curavel;
using namespace curavel::testing;

namespace {

// Exercises the duplicate check through real HTTP calls against a demo camp, then checks at store
// level that older camps receive the comparison keys. The fixture registers patients through the
// insert endpoint, edits or deletes them through the update endpoint, and reduces each answer of
// the check to pairs of _id and matchedBy. Because both write paths go through the server, the
// tests see the keys as the server keeps them, not as a test wrote them. The last test works
// without HTTP: it strips the key columns from a camp, reopens it and reads back what was filled
// in.
class DuplicatePatientsTest : public ::testing::Test
{
protected:
    TestCampServer server;
    // Built from `server`, so it has to stay declared below it: members are initialised in the
    // order of their declaration. The level is a custom one with the registration page and the
    // add, edit and delete activities, which cover the calls the helpers make.
    const std::string desk = server.tokenForLevel(
        tenancy::pageControls({"registerEnquiry"}),
        tenancy::activityControls({"add_data", "edit_data", "delete_data"}, 0, 0), tenancy::Custom);
    // Taken from the demo camp's own active categories, so that a registered patient refers to a
    // record that exists. The result of findRaw is dereferenced unchecked, so the demo data must
    // hold at least one category with status 1.
    const std::string category = server.demoStore().findRaw("DistanceCategory", {{"status", 1}})->value("_id", "");

    // A patient as the pre-registration form saves him; his _id.
    std::string registered(const std::string &name, const std::string &favourName, const std::string &contact,
                           const std::string &district)
    {
        const Json body = {{"useModel", "Patient"},
                           {"useMessage", "Patient Info"},
                           {"useData",
                            {{"profileImage", ""},
                             {"patientName", name},
                             {"favourOf", "S/O"},
                             {"favourName", favourName},
                             {"contactNo", contact},
                             {"patientDob", "1970-05-17"},
                             {"additionalContactNo", ""},
                             {"district", district},
                             {"distanceCategory", category}}}};
        const Answer inserted = server.post("common/insertOne", body, desk);
        EXPECT_EQ(inserted.status, 200) << inserted.raw;
        // The _id is looked up in the store by contact number and name together. Once two patients
        // share both, the lookup no longer tells them apart, so a test that needs the _id must
        // register distinct patients.
        return server.demoStore().findRaw("Patient", {{"contactNo", contact}, {"patientName", name}})->value("_id", "");
    }
    Answer change(const std::string &id, const Json &useData)
    {
        Json body = {
            {"useModel", "Patient"}, {"useMessage", "Patient Info"}, {"useData", useData}, {"useUpdateWhere", id}};
        // A change of status is sent as a delete, marked by isDelete beside useData; other edits
        // go without the mark.
        if (useData.contains("status"))
            body["isDelete"] = true;
        return server.put("common/updateOne", body, desk);
    }
    Answer check(const Json &form) { return server.post("custom/findDuplicatePatients", form, desk); }
    // The _ids the check names, each with what matched.
    std::vector<std::pair<std::string, Json>> found(const Json &form)
    {
        const Answer answer = check(form);
        EXPECT_EQ(answer.status, 200) << answer.raw;
        std::vector<std::pair<std::string, Json>> rows;
        // The rows keep the order of the answer, so comparing the result with a Found also checks
        // which patient comes first.
        for (const Json &row : answer.body["data"])
            rows.emplace_back(row["_id"], row["matchedBy"]);
        return rows;
    }
};

using Found = std::vector<std::pair<std::string, Json>>;

TEST_F(DuplicatePatientsTest, ANameWithItsRelativeOrAContactNumberNamesThePatientsRegisteredAlready)
{
    const std::string asha = registered("Asha Rani", "Mohan Lal", "9876500011", "Ludhiana");
    const std::string baldev = registered("Baldev Singh", "Kartar Singh", "9811100022", "Moga");
    // Written straight to the store, since registration alone gives no number; the full row
    // compared further down expects this C7-013.
    server.demoStore().updateRaw("Patient", asha, {{"allocatedNo", 13}, {"allocatedNoDisplay", "C7-013"}});

    // Json::array keeps a single match a list, the shape matchedBy has in the answer even when
    // only one thing matched.
    const Json name = Json::array({"name"}), contact = Json::array({"contact"});
    const struct
    {
        const char *what;
        Json form;
        // The expected rows in order. In the case with two patients the name is Baldev's and the
        // number Asha's; Baldev was registered second, so he leads, and each row carries only its
        // own reason.
        Found expected;
    } cases[] = {
        {"name and relative",
         {{"patientName", "Asha Rani"}, {"favourName", "Mohan Lal"}, {"contactNo", "9000000001"}},
         {{asha, name}}},
        {"letter case and spaces",
         {{"patientName", " asha  RANI"}, {"favourName", "mohanlal"}, {"contactNo", "9000000001"}},
         {{asha, name}}},
        {"contact number",
         {{"patientName", "Kiran"}, {"favourName", "Dev"}, {"contactNo", "98765 00011"}},
         {{asha, contact}}},
        {"both",
         {{"patientName", "Asha Rani"}, {"favourName", "Mohan Lal"}, {"contactNo", "9876500011"}},
         {{asha, {"name", "contact"}}}},
        {"two patients, the latest first",
         {{"patientName", "Baldev Singh"}, {"favourName", "Kartar Singh"}, {"contactNo", "9876500011"}},
         {{baldev, name}, {asha, contact}}},
        {"the same name with another relative",
         {{"patientName", "Asha Rani"}, {"favourName", "Kartar Singh"}, {"contactNo", "9000000001"}},
         {}},
        {"a relative alone", {{"patientName", "Kiran"}, {"favourName", "Mohan Lal"}}, {}},
        {"a name without its relative", {{"patientName", "Asha Rani"}}, {}},
        {"an empty form", Json::object(), {}},
        {"the patient being edited",
         {{"patientName", "Asha Rani"}, {"favourName", "Mohan Lal"}, {"contactNo", "9876500011"}, {"patientId", asha}},
         {}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after one fails, and c.what tells
    // which one it was.
    for (const auto &c : cases)
        EXPECT_EQ(found(c.form), c.expected) << c.what;

    // What the desk shows of each: its Regn # and district among them.
    const Answer answer = check({{"patientName", "ASHA RANI"}, {"favourName", "Mohan Lal"}});
    EXPECT_EQ(answer.body["message"], "Possible Duplicate");
    // The whole row is compared, so a field added to or dropped from the answer fails here too.
    // The form gave no contact number, hence matchedBy holds the name alone.
    EXPECT_EQ(answer.body["data"][0],
              (Json{{"_id", asha},
                    {"patientName", "Asha Rani"},
                    {"favourOf", "S/O"},
                    {"favourName", "Mohan Lal"},
                    {"contactNo", "9876500011"},
                    {"district", "Ludhiana"},
                    {"allocatedNoDisplay", "C7-013"},
                    {"tokenNoDisplay", ""},
                    {"patientType", "NEW"},
                    {"matchedBy", name}}));
    EXPECT_EQ(check({{"patientName", "Nobody"}}).body["message"], "No Possible Duplicate");
    // Only a warning: the same patient can still be saved.
    registered("Asha Rani", "Mohan Lal", "9876500011", "Ludhiana");
}

TEST_F(DuplicatePatientsTest, TheKeysFollowEditsAndDeletes)
{
    const std::string asha = registered("Asha Rani", "Mohan Lal", "9876500011", "Ludhiana");
    // Only the name and number are sent. The relative is left out on purpose: the match on "asha
    // devi" with Mohan Lal below holds only if the update keeps the relative's key.
    ASSERT_EQ(change(asha, {{"patientName", "Asha Devi"}, {"contactNo", "9876500099"}}).status, 200);
    // The old name and old number must both stop matching; a key left behind by the edit would
    // still name Asha here.
    EXPECT_EQ(found({{"patientName", "Asha Rani"}, {"favourName", "Mohan Lal"}, {"contactNo", "9876500011"}}), Found{});
    EXPECT_EQ(found({{"patientName", "asha devi"}, {"favourName", "Mohan Lal"}, {"contactNo", "9876500099"}}),
              (Found{{asha, {"name", "contact"}}}));
    // Status 0 deletes the patient but the form below stays the same as the one that just matched,
    // so the empty result comes from the delete alone.
    ASSERT_EQ(change(asha, {{"status", 0}}).status, 200);
    EXPECT_EQ(found({{"patientName", "asha devi"}, {"favourName", "Mohan Lal"}, {"contactNo", "9876500099"}}), Found{});
}

class PatientKeysStep : public StoreTest
{};

// A camp written before the keys existed gets them when it is opened.
TEST_F(PatientKeysStep, PatientsFromBeforeTheKeysGetThem)
{
    // Irregular spacing in both the name and the number shows that the step normalises old values
    // instead of copying them: "98765 00011" has to become 9876500011.
    const auto asha =
        patient({{"patientName", "Asha  Rani"}, {"favourName", "Mohan Lal"}, {"contactNo", "98765 00011"}});
    const auto noRelative = patient({{"patientName", "Kiran"}, {"favourName", ""}})["_id"];
    // The fixture's store is let go before another connection changes the tables beneath it.
    store.reset();
    {
        auto connection = connect();
        // The indexes go before the columns they are built on, which the loop then drops.
        connection->execute("DROP INDEX \"Patient_by_patientNameKey_favourNameKey\"");
        connection->execute("DROP INDEX \"Patient_by_contactNoKey\"");
        for (const char *column : {"patientNameKey", "favourNameKey", "contactNoKey"})
            connection->execute(std::string("ALTER TABLE \"Patient\" DROP COLUMN \"") + column + "\"");
        // Sets the recorded layout back as well, so that the camp looks old in its version and not
        // just in its columns when it is reopened.
        connection->setLayoutVersion(4);
    }
    reopen();
    const Json stored = *store->findRaw("Patient", {{"_id", asha["_id"]}});
    EXPECT_EQ((Json{stored["patientNameKey"], stored["favourNameKey"], stored["contactNoKey"]}),
              (Json{"asharani", "mohanlal", "9876500011"}));
    // An empty relative gets a null key, not an empty one, so two patients without a relative do
    // not share a key value.
    EXPECT_TRUE(store->findRaw("Patient", {{"_id", noRelative}, {"favourNameKey", nullptr}}));
}

} // namespace
