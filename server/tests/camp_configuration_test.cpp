// The camp configuration screen over HTTP: its two forms change only their own keys of the camp
// record, and its resets change only what they name, for administrators only.
#include "support/test_camp_server.h"
#include "tenancy/access_level.h"

#include <gtest/gtest.h>

using namespace curavel;
using namespace curavel::testing;

namespace {

// Each test gets its own fixture object, and with it a server and camp that no other test has
// changed. Requests go through the HTTP helpers, while records are prepared and checked directly
// in the store. A check therefore does not depend on the reply that it is meant to confirm.
class CampConfigurationTest : public ::testing::Test
{
protected:
    // Declared first because members are initialised in declaration order, and both the store
    // reference and the token come from this server.
    TestCampServer server;
    store::CampStore &store = server.demoStore();
    std::string token = server.loginAdmin();

    // Reads the record afresh on each call, so a copy kept from before a save can be compared with
    // one read after it. The result of the search is dereferenced unchecked, so a record with
    // status 1 must exist.
    Json camp() { return *store.findRaw("BusinessInfo", {{"status", 1}}); }
    Answer saveForm(const std::string &label, const Json &useData, const std::string &as)
    {
        // The target is named twice, by status in useWhere and by the current _id in
        // useUpdateWhere. The label only shapes the message: "Limit" is sent as "Limit Info" and
        // comes back as "Limit Info Updated Successfully". It does not restrict which keys useData
        // may carry.
        return server.put("common/updateOne",
                          {{"useModel", "BusinessInfo"},
                           {"useWhere", {{"status", 1}}},
                           {"useMessage", label + " Info"},
                           {"useData", useData},
                           {"useUpdateWhere", camp()["_id"]}},
                          as);
    }
    Answer reset(const std::string &resetFor, const std::string &resetType, const std::string &as)
    {
        return server.post("custom/resetData", {{"resetFor", resetFor}, {"resetType", resetType}}, as);
    }
    // Looks the patient up by _id alone, so records that a reset has set to status 0 are still
    // found.
    Json stored(const std::string &id) { return *store.findRaw("Patient", {{"_id", id}}); }
};

TEST_F(CampConfigurationTest, TheTwoFormsChangeTheirOwnKeysAndNothingElse)
{
    // The values include an empty string and a boolean, so the comparison below also shows that an
    // empty text is kept and that true does not come back as text.
    const Json campInfo = {{"businessName", "Camp Of Hope"},
                           {"newCampSeries", "C8"},
                           {"line1", "Free Medicines"},
                           {"line2", "Every Sunday"},
                           {"welcomeNote", ""},
                           {"prescriberNameEditable", true},
                           {"preferredLanguage", "ENGLISH"},
                           {"address", "Model Town"},
                           {"pinCode", "141003"},
                           {"city", "Ludhiana"},
                           {"state", "Punjab"},
                           {"country", "India"}};
    ASSERT_EQ(saveForm("Camp", campInfo, token).status, 200);
    // The limit is sent as text, the way a form field would deliver it, and is expected back as a
    // number.
    const Answer limit = saveForm("Limit", {{"hallLimit", "45"}}, token);
    ASSERT_EQ(limit.status, 200) << limit.raw;
    EXPECT_EQ(limit.body["message"], "Limit Info Updated Successfully");
    const Answer read =
        server.post("common/getOne", {{"useModel", "BusinessInfo"}, {"useWhere", {{"status", 1}}}}, token);
    // Compared as printed text because Json equality treats 45 and 45.0 as the same number. A
    // stored string would print with its quotes and fail too.
    EXPECT_EQ(read.body["data"]["hallLimit"].dump(), "45"); // a whole number, not "45" or 45.0
    // Checked after the limit form was saved as well, so this also proves that the second save
    // left the first form's keys alone.
    for (const auto &[key, value] : campInfo.items())
        EXPECT_EQ(read.body["data"][key], value) << key;

    // Keys of no form, each refused on its own and left as stored.
    const Json before = camp();
    // The last entry mixes a permitted key with a foreign one. The whole request must be refused:
    // if hallLimit were applied on its own, the record would hold 40 instead of 45 and the
    // comparison after the loop would fail.
    const Json outside[] = {{{"newCampStart", 5}},
                            {{"countryCode", "1"}},
                            {{"businessContact", "9999999999"}},
                            {{"businessEmail", "other@example.org"}},
                            {{"ownerName", "Someone Else"}},
                            {{"smsLimit", 1000}},
                            {{"softVersion", "0.0.1"}},
                            {{"status", 0}},
                            {{"hallLimit", "40"}, {"newCampStart", 5}}};
    for (const Json &useData : outside) {
        const Answer answer = saveForm("Camp", useData, token);
        EXPECT_EQ(answer.status, 406) << useData.dump() << ": " << answer.raw;
    }
    // Comparing the whole record catches a change to any key, including one that the refused
    // requests did not name.
    Json after = camp();
    EXPECT_EQ(after, before);
    EXPECT_EQ(server
                  .post("common/insertOne",
                        {{"useModel", "BusinessInfo"}, {"useData", {{"businessName", "Second Camp"}}}}, token)
                  .status,
              406);
}

TEST_F(CampConfigurationTest, EachResetChangesWhatItNamesForAdministratorsOnly)
{
    const std::string category = store.findRaw("DistanceCategory", {{"status", 1}})->value("_id", "");
    // The cabin is a staff record, and the prescriber is found through that record's _id. Both
    // lookups rely on the demo camp's data.
    const std::string cabin = store.findRaw("AdminStaff", {{"staffContact", "02"}})->value("_id", "");
    const std::string prescriber = store.findRaw("Prescriber", {{"cabinNumber", cabin}})->value("_id", "");
    // Writes a patient straight into the store in the wanted state, without walking it through
    // registration. Fields in `more` are merged last and would replace the common ones. The name
    // is built from type and level, such as "Reset NEW TOKEN", so a failure message tells which
    // patient differs.
    const auto patient = [&](const char *type, const char *level, const Json &more) {
        Json document = {{"patientType", type},
                         {"patientLevel", level},
                         {"patientName", "Reset " + std::string(type) + " " + level},
                         {"distanceCategory", category}};
        document.update(more);
        return store.insertRaw("Patient", document);
    };
    const std::string waiting = patient("NEW", "PREREG", Json::object());
    const std::string tokened = patient("NEW", "TOKEN", {{"tokenNo", 901}, {"tokenNoDisplay", "901"}});
    // Carries both a token number, 902, and an allocated number, 77, so the token reset can be
    // seen to clear the first and keep the second.
    const std::string registered = patient("NEW", "PRESCRIBED",
                                           {{"tokenNo", 902},
                                            {"tokenNoDisplay", "902"},
                                            {"allocatedNo", 77},
                                            {"allocatedNoDisplay", "C7-077"},
                                            {"campSeries", "C7"},
                                            {"prescribedBy", prescriber},
                                            {"rxWindow", 100},
                                            {"isInCabin", true}});
    const std::string oldTokened = patient("OLD", "TOKEN",
                                           {{"tokenNo", 2101},
                                            {"tokenNoDisplay", "2101"},
                                            {"tokenCabin", cabin},
                                            {"campSeries", "C6"},
                                            {"allocatedNo", 12}});
    const std::string oldPrescribed =
        patient("OLD", "PRESCRIBED", {{"tokenNo", 2102}, {"tokenCabin", cabin}, {"rxWindow", 300}});

    // Refused to anyone but an administrator with the camp configuration screen; nothing changes.
    const std::string everyPage = server.tokenForLevel(tenancy::pageControls({}, true),
                                                       tenancy::activityControls({}, 0, 0, true), tenancy::Custom);
    const std::string noScreen = server.tokenForLevel(
        tenancy::pageControls({"home"}), tenancy::activityControls({}, 0, 0, true), tenancy::Administrator);
    for (const std::string &as : {everyPage, noScreen}) {
        const Answer refused = reset("old", "token", as);
        EXPECT_EQ(refused.status, 406);
        EXPECT_EQ(refused.body["message"], "NotAcceptableError: Limited Access!");
    }
    EXPECT_EQ(stored(oldTokened)["tokenNo"], 2101);
    // Sent with the administrator's token, so this refusal comes from the combination of "old" and
    // "record" and not from missing access.
    const Answer oldRecords = reset("old", "record", token);
    EXPECT_EQ(oldRecords.status, 406);
    EXPECT_EQ(oldRecords.body["message"],
              "NotAcceptableError: The Old-Patient Register Is Never Reset, Only Its Tokens");

    // Only the listed fields are compared, so a field that matters to a reset has to be named here
    // to be checked.
    struct Expect
    {
        std::string id;
        Json fields;
    };
    struct Case
    {
        const char *resetFor, *resetType;
        std::vector<Expect> after;
    };
    // The cases run in this order on the same patients, and each starts from what the previous one
    // left. The record reset must stay last: it turns the registered patient from NEW to OLD,
    // while the case before it still expects NEW with rxWindow 100. In that last case the
    // registered patient keeps number 77 and its series, while the two who were never registered
    // get status 0.
    const Case cases[] = {
        {"new",
         "token",
         {{tokened, {{"patientLevel", "PREREG"}, {"tokenNo", 0}, {"tokenNoDisplay", ""}}},
          {registered, {{"patientLevel", "PRESCRIBED"}, {"tokenNo", 0}, {"allocatedNo", 77}}},
          {oldTokened, {{"tokenNo", 2101}, {"patientLevel", "TOKEN"}}}}},
        {"old",
         "token",
         {{oldTokened,
           {{"patientLevel", "PREREG"},
            {"tokenNo", 0},
            {"tokenNoDisplay", ""},
            {"tokenCabin", ""},
            {"campSeries", "C6"},
            {"allocatedNo", 12}}},
          {oldPrescribed, {{"patientLevel", "PREREG"}, {"tokenNo", 0}, {"rxWindow", 0}}},
          {registered, {{"patientType", "NEW"}, {"rxWindow", 100}}}}},
        {"new",
         "record",
         {{registered,
           {{"patientType", "OLD"},
            {"patientLevel", "PREREG"},
            {"status", 1},
            {"allocatedNo", 77},
            {"allocatedNoDisplay", "C7-077"},
            {"campSeries", "C7"},
            {"prescribedBy", prescriber},
            {"isInCabin", false},
            {"rxWindow", 0}}},
          {waiting, {{"patientType", "NEW"}, {"status", 0}}},
          {tokened, {{"status", 0}}},
          {oldTokened, {{"patientType", "OLD"}, {"status", 1}}}}},
    };
    for (const Case &c : cases)
        for (int run = 0; run < 2; ++run) { // a second run finds nothing left to change
            const Answer answer = reset(c.resetFor, c.resetType, token);
            ASSERT_EQ(answer.status, 200) << c.resetFor << "/" << c.resetType << ": " << answer.raw;
            for (const Expect &expect : c.after) {
                const Json record = stored(expect.id);
                // The record is const, so a key expected here must be present in it; indexing does
                // not add a missing one.
                for (const auto &[key, value] : expect.fields.items())
                    EXPECT_EQ(record[key], value) << c.resetFor << "/" << c.resetType << " run " << run << ": "
                                                  << record["patientName"] << " " << key;
            }
        }
}

TEST_F(CampConfigurationTest, NewTokensStartAgainAfterTheNewTokenReset)
{
    // A category with its own range, 950 to 999, makes the expected numbers independent of the
    // demo camp's categories and patients.
    const std::string category = store.insertRaw(
        "DistanceCategory", {{"distanceCategory", "Tested"}, {"limitFromNew", 950}, {"limitToNew", 999}});
    // Each call adds another patient and returns the reply's message, which holds both the number
    // and the name.
    const auto tokenOf = [&](const std::string &name) {
        const std::string id =
            store.insertRaw("Patient", {{"patientType", "NEW"}, {"patientName", name}, {"distanceCategory", category}});
        return server.post("custom/assignTokenNewPatient", {{"patientId", id}, {"distanceCategoryId", category}}, token)
            .body["message"];
    };
    EXPECT_EQ(tokenOf("Before"), "Token # 950 Assigned To Before");
    // The step to 951 shows that numbering moves on between patients, so the 950 after the reset
    // can only come from the reset.
    EXPECT_EQ(tokenOf("Also Before"), "Token # 951 Assigned To Also Before");
    ASSERT_EQ(reset("new", "token", token).status, 200);
    EXPECT_EQ(tokenOf("After"), "Token # 950 Assigned To After");
}

} // namespace
