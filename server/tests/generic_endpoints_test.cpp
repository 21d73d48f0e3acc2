// The generic data interface over HTTP, as the client's list pages and forms use it.
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <regex>

using namespace curavel::testing;

namespace {

// Drives the common data calls the way lists and forms do: a patient is inserted, read back by
// contact number, changed, and taken out of the active lists, and several models are then queried
// in one call. Each test gets its own server and administrator token; the token's initializer
// calls the server, so the server must stay declared first. Insert, update and delete bodies are
// all built from the same list document, so its filter and paging keys travel along with the
// writes. The last test compares what different accounts may do with a release note.
class GenericEndpointsTest : public ::testing::Test
{
protected:
    TestCampServer server;
    std::string token = server.loginAdmin();

    std::string categoryId()
    {
        // Reads the store directly, not over HTTP. The result is dereferenced at once, so the demo
        // data must hold a category with this id.
        return server.demoStore().findRaw("DistanceCategory", {{"_id", "6346e5cecd81c6d6951d3c1b"}})->value("_id", "");
    }
    // The New Patients list document with a search text, as the client sends it.
    Json newPatientsList(const std::string &search)
    {
        // One case-insensitive condition for each searched field. They are joined by $or below, so
        // a match in a single field is enough, and an empty search text is a pattern that matches
        // every string.
        Json s8 = Json::array();
        for (const char *field : {"patientName", "favourName", "contactNo", "additionalContactNo", "tokenNoDisplay",
                                  "allocatedNoDisplay", "rxNoDisplay", "district"})
            s8.push_back({{field, {{"$regex", search}, {"$options", "i"}}}});
        // The JSON library turns a braced list into an object when each element is a pair starting
        // with a string, and into an array otherwise. The extra braces around the three conditions
        // make each one an object, so $and receives an array of three.
        return {{"useModel", "Patient"},
                {"useSort", "patientName"},
                {"useMessage", "Patient Info"},
                {"useWhere", {{"$and", {{{"$or", s8}}, {{"patientType", "NEW"}}, {{"status", 1}}}}}},
                {"useLimit", 500},
                {"usePage", 1}};
    }
    Json patientByContact(const std::string &contact)
    {
        // Filters on the contact number alone, so a record whose status has become 0 is still
        // found; the soft delete test relies on that. Each test gives its patients numbers of
        // their own, to make the match unambiguous.
        return server.post("common/getOne", {{"useModel", "Patient"}, {"useWhere", {{"contactNo", contact}}}}, token)
            .body["data"];
    }
    Answer insertPatient(const std::string &name, const std::string &contact)
    {
        // The list document supplies useModel and useMessage; the latter is the start of the reply
        // text, as in "Patient Info Added Successfully".
        Json body = newPatientsList("");
        body["useData"] = {{"profileImage", ""},          {"patientName", name},    {"favourOf", "S/O"},
                           {"favourName", "Sohan Singh"}, {"contactNo", contact},   {"patientDob", "1970-05-17"},
                           {"additionalContactNo", ""},   {"district", "ludhiana"}, {"distanceCategory", categoryId()}};
        return server.post("common/insertOne", body, token);
    }
};

TEST_F(GenericEndpointsTest, AnInsertedPatientGetsEveryDefault)
{
    const Answer inserted = insertPatient("Gurbax Singh", "9000011111");
    // Stops the test here, since every later check reads the record this insert should have made.
    ASSERT_EQ(inserted.status, 200) << inserted.raw;
    EXPECT_EQ(inserted.body["message"], "Patient Info Added Successfully");

    const Json patient = patientByContact("9000011111");
    ASSERT_TRUE(patient.is_object());
    EXPECT_EQ(patient["patientType"], "NEW");
    EXPECT_EQ(patient["patientLevel"], "PREREG");
    EXPECT_EQ(patient["status"], 1);
    // The form sent only a day; it is stored as midnight UTC with milliseconds.
    EXPECT_EQ(patient["patientDob"], "1970-05-17T00:00:00.000Z");
    // The type is checked as well as the value, because the JSON library compares 0.0 and 0 as
    // equal.
    for (const char *key : {"tokenNo", "allocatedNo", "rxWindow", "rxSeries", "videographyTokenNo"})
        EXPECT_TRUE(patient[key].is_number_integer() && patient[key] == 0) << key;
    for (const char *key :
         {"tokenCabin", "tokenNoDisplay", "allocatedNoDisplay", "rxNoDisplay", "printBatch", "complaints"})
        EXPECT_EQ(patient[key], "") << key;
    EXPECT_EQ(patient["isInCabin"], false);
    const std::regex timestamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    // regex_match must cover the whole string, so a time without milliseconds or with an offset in
    // place of Z fails.
    for (const char *key : {"checkInAt", "cabinInAt", "cabinOutAt", "videoAt", "printAt", "createdAt", "updatedAt"})
        EXPECT_TRUE(patient[key].is_string() && std::regex_match(patient[key].get<std::string>(), timestamp)) << key;
    // The insert sent the category as a bare id; the read replaces it with the category's record,
    // whose own fields can then be used.
    EXPECT_EQ(patient["distanceCategory"]["_id"], "6346e5cecd81c6d6951d3c1b");
    EXPECT_TRUE(patient["distanceCategory"]["limitFromNew"].is_number_integer());
    EXPECT_TRUE(std::regex_match(patient["_id"].get<std::string>(), std::regex("[0-9a-f]{24}")));

    // It is listed by the New Patients search for its name.
    const Answer list = server.post("common/getAll", newPatientsList("gurbax"), token);
    ASSERT_EQ(list.status, 200);
    // Exactly one hit, although the search text is in lower case and the name is not. A demo
    // patient of type NEW with the same text in a searched field would break this count.
    ASSERT_EQ(list.body["data"]["docs"].size(), 1u);
    EXPECT_EQ(list.body["data"]["hasNextPage"], false);
}

TEST_F(GenericEndpointsTest, AnUpdateChangesOnlyTheNamedRecordAndKeys)
{
    ASSERT_EQ(insertPatient("Target Patient", "9000022222").status, 200);
    ASSERT_EQ(insertPatient("Bystander Patient", "9000033333").status, 200);
    // Read before the update, to supply both the id to change and the earlier values to compare
    // with.
    const Json target = patientByContact("9000022222");

    // The list's useWhere (searching the bystander) comes along and must not select anything.
    Json body = newPatientsList("Bystander");
    body["useData"] = {{"district", "moga"}};
    // The id here picks the record to change, while useWhere, left over from the list, matches the
    // other patient. If the server used useWhere, the bystander's district would become moga and
    // the last check would fail.
    body["useUpdateWhere"] = target["_id"];
    const Answer updated = server.put("common/updateOne", body, token);
    ASSERT_EQ(updated.status, 200) << updated.raw;
    EXPECT_EQ(updated.body["message"], "Patient Info Updated Successfully");

    const Json after = patientByContact("9000022222");
    EXPECT_EQ(after["district"], "moga");
    EXPECT_EQ(after["patientName"], "Target Patient");
    // A key absent from useData must keep its stored value and not fall back to a default.
    EXPECT_EQ(after["patientDob"], target["patientDob"]);
    EXPECT_EQ(patientByContact("9000033333")["district"], "ludhiana");
}

TEST_F(GenericEndpointsTest, ASoftDeleteKeepsTheRecordOutOfActiveLists)
{
    ASSERT_EQ(insertPatient("Leaving Patient", "9000044444").status, 200);
    const Json patient = patientByContact("9000044444");
    Json body = newPatientsList("");
    // Adds these keys to the list document at the top level. The flag changes the reply from
    // Updated to Deleted, while the record itself only gets status 0.
    body.update({{"useData", {{"status", 0}}},
                 {"useUpdateWhere", patient["_id"]},
                 {"skipMiddleWare", true},
                 {"isDelete", true}});
    const Answer deleted = server.put("common/updateOne", body, token);
    ASSERT_EQ(deleted.status, 200) << deleted.raw;
    EXPECT_EQ(deleted.body["message"], "Patient Info Deleted Successfully");
    // The record can still be read by contact; it leaves the list because the list's filter asks
    // for status 1.
    EXPECT_EQ(patientByContact("9000044444")["status"], 0);
    EXPECT_TRUE(server.post("common/getAll", newPatientsList("Leaving"), token).body["data"]["docs"].empty());

    // A delete flag with anything but {"status": 0} is not a delete.
    body["useData"] = {{"status", 0}, {"patientName", "Renamed"}};
    // The rest of the body is the one accepted above, so the added patientName is what turns it
    // into a refusal.
    EXPECT_GE(server.put("common/updateOne", body, token).status, 400);
}

TEST_F(GenericEndpointsTest, NoMatchIsNullAndNoReplyCarriesASecret)
{
    const Answer none = server.post("common/getOne", {{"useModel", "Patient"}, {"useWhere", {{"_id", ""}}}}, token);
    EXPECT_EQ(none.status, 200);
    // No match is an ordinary 200 with a null. The key is tested first because reading an absent
    // key of a constant JSON object is undefined.
    EXPECT_TRUE(none.body.contains("data") && none.body["data"].is_null());

    const Answer catalogues = server.post(
        "common/getMultipleAll",
        {{"useData",
          {{{"useModel", "Doctor"}, {"useWhere", {{"status", 1}}}, {"useSort", "doctorName"}},
           {{"useModel", "DistanceCategory"}, {"useWhere", {{"status", 1}}}, {"useSort", "distanceCategory"}},
           {{"useModel", "Prescriber"}, {"useWhere", {{"status", 1}}}, {"useSort", "prescriberName"}}}}},
        token);
    ASSERT_EQ(catalogues.status, 200) << catalogues.raw;
    ASSERT_EQ(catalogues.body["data"].size(), 3u);
    // Replies come in the order of the queries, so index 2 is Prescriber. The number 6 is tied to
    // the demo data.
    EXPECT_EQ(catalogues.body["data"][2]["data"]["docs"].size(), 6u);
    // The cabin account is embedded in the prescriber, and its session list must be emptied there
    // too.
    EXPECT_EQ(catalogues.body["data"][2]["data"]["docs"][0]["cabinNumber"]["loginToken"], Json::array());

    for (const char *model : {"AdminStaff", "Prescriber", "Patient", "AccessLevel", "BusinessInfo"}) {
        const Answer answer = server.post(
            "common/getAll", {{"useModel", model}, {"useWhere", Json::object()}, {"useLimit", 1000}}, token);
        EXPECT_EQ(answer.status, 200) << model;
        // Searching the raw text finds a password hash at any depth, including inside embedded
        // records. In the next check the quotes around sid limit the match to that exact JSON
        // string, so a longer word containing those letters does not count.
        EXPECT_EQ(answer.raw.find("$argon2"), std::string::npos) << model;
        EXPECT_EQ(answer.raw.find("\"sid\""), std::string::npos) << model;
    }
}

TEST_F(GenericEndpointsTest, VersionAndReleaseNote)
{
    // Sent without a token, and still answered.
    const Answer version = server.post("common/getSoftwareVersion", Json::object());
    ASSERT_EQ(version.status, 200);
    // Compares the whole object, so an extra key fails as surely as a wrong value.
    EXPECT_EQ(version.body["data"],
              Json({{"softVersion", CURAVEL_VERSION},
                    {"forceUpdate", false},
                    {"specialMessage", ""},
                    {"softMessage", ""},
                    {"status", 1}}));

    const Json note = {{"softVersion", "9.9.9"}, {"countryCode", "91"}, {"businessContact", "9876543210"}};
    const std::string reception = server.login("reception", TestCampServer::kDemoPassword);
    // The same note is sent by three accounts, so only the account explains the different
    // statuses: reception is refused, the administrator and a cabin are accepted.
    EXPECT_EQ(server.post("custom/releaseNote", note, reception).status, 406);
    EXPECT_EQ(server.post("custom/releaseNote", note, token).status, 200);
    const std::string cabin = server.login("2", TestCampServer::kDemoPassword);
    EXPECT_EQ(server.post("custom/releaseNote", note, cabin).status, 200);
    const Answer business =
        server.post("common/getOne", {{"useModel", "BusinessInfo"}, {"useWhere", {{"status", 1}}}}, token);
    EXPECT_EQ(business.body["data"]["softVersion"], "9.9.9");
}

} // namespace
