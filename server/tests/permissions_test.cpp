// Rights enforced by the server, whatever the client's screens show: for every collection and
// operation one account whose level allows it and one whose level lacks a single page, activity or
// kind.
#include "camp/access_table.h"
#include "schema/collections.h"
#include "support/test_camp_server.h"
#include "tenancy/access_level.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <variant>

using namespace curavel;
using namespace curavel::testing;

namespace {

// The text an access refusal carries. Status 406 alone does not identify one, since other checks
// answer 406 too: an empty prescription, a missing batch, a prescriber's name that may not change.
const char *const kLimited = "NotAcceptableError: Limited Access!";

// An access level: the pages and activities it allows (every other key present and false), its
// kind and its side panel lists.
struct Level
{
    // Pages come first and activities second because the rows below fill a Level by position:
    // `{{"caseAllocation"}, {"add_data"}}` is one page and one activity, while
    // `{{"caseAllocation"}}` is the page alone.
    std::vector<std::string> pages;
    std::vector<std::string> activities;
    // Custom unless a row says otherwise, so a level that merely lists pages and activities gets
    // no right that hangs on the kind.
    int kind = tenancy::Custom;
    // Handed to activityControls in tokenFor. The rows use 8 to 11 here to grant a read or a PDF
    // to a level without a single page.
    int notify1 = 0;
};

// Takes its level by value, so the caller's copy stays whole and `deletes` can serve several rows.
// The key is looked for among both pages and activities, and a key that the level does not hold
// changes nothing.
Level without(Level level, const std::string &key)
{
    std::erase(level.pages, key);
    std::erase(level.activities, key);
    return level;
}

// Works on a copy as well, so `none` and the levels built by master() can be given another kind
// inside a row without changing the original.
Level ofKind(Level level, int kind)
{
    level.kind = kind;
    return level;
}

// One request, described but not yet sent, so that a row can build it and send() can choose how it
// travels. By default it is a POST of `body` to `endpoint`; `put` turns it into a PUT, and a
// filled `upload` overrides both.
struct Call
{
    std::string endpoint;
    Json body;
    bool put = false;
    std::string upload; // a picture folder: the call is an upload
};

// Each test gets its own fixture and so its own server and store; what one test changes is not
// seen by the next. Records are prepared straight through `store`, past the server's access check,
// while the requests under test go through `server`.
class PermissionsTest : public ::testing::Test
{
public: // the rows below reach the fixture through a reference
    // Declared before `store`, which is initialised from it: members are built in the order they
    // are declared.
    TestCampServer server;
    store::CampStore &store = server.demoStore();

    // Turns a Level into a session: the lists become the control objects of an access level, and
    // the server issues a token for an account on it. That account exists in the store, as tests
    // below look it up by the token's `_id`. The third argument of activityControls stays 0, so no
    // row varies it.
    std::string tokenFor(const Level &level)
    {
        return server.tokenForLevel(tenancy::pageControls(level.pages),
                                    tenancy::activityControls(level.activities, level.notify1, 0), level.kind);
    }
    Answer send(const Call &call, const std::string &token)
    {
        // Uploads are decided first because such a call has no endpoint or body. `Call{.upload =
        // "documents"}` sends a tiny PNG to that folder.
        if (!call.upload.empty())
            return server.upload(call.upload, tinyPng(), token);
        // The method has to match the endpoint: update() and remove() set `put`, the other
        // builders leave it false.
        return call.put ? server.put(call.endpoint, call.body, token) : server.post(call.endpoint, call.body, token);
    }

    // Gives the id of a record that matches `where`. The result of findRaw is dereferenced at
    // once, so a match must exist; call it with conditions that the demo data or an earlier insert
    // fulfils.
    std::string any(const std::string &model, const Json &where)
    {
        return store.findRaw(model, where)->value("_id", "");
    }
    std::string category() { return any("DistanceCategory", {{"status", 1}}); }
    // The same staff record serves as a prescriber's `cabinNumber` and as the `tokenCabin` of a
    // token request, which keeps the two in agreement.
    std::string cabin() { return any("AdminStaff", {{"staffContact", "02"}}); }
    // Stores a new patient on every call and returns its id, so a row that changes or deletes a
    // patient does not disturb another.
    std::string patient(const std::string &type, const Json &more = Json::object())
    {
        Json document = {
            {"patientName", "Tested Patient"}, {"patientType", type}, {"distanceCategory", category()}, {"status", 1}};
        // Merged last, so `more` wins over the defaults: tokenRequest replaces the
        // `distanceCategory` set above with the far one.
        document.update(more);
        return store.insertRaw("Patient", document);
    }
    // A token request for a fresh patient of the demo's far category (its ranges have room).
    Call tokenRequest(const std::string &type)
    {
        const Json far = {{"distanceCategory", "6346e5cecd81c6d6951d3c1b"}};
        // A new patient's request needs nothing but the patient, whereas an old patient's also
        // depends on a prescriber and a cabin.
        if (type == "NEW")
            return {"custom/assignTokenNewPatient", {{"patientId", patient("NEW", far)}}};
        // The prescriber is looked up by the cabin that is then sent as `tokenCabin`, so the
        // patient's prescriber and the requested cabin belong together.
        const std::string prescriber = any("Prescriber", {{"cabinNumber", cabin()}, {"status", 1}});
        Json more = far;
        more["prescribedBy"] = prescriber;
        return {"custom/assignTokenOldPatient", {{"patientId", patient("OLD", more)}, {"tokenCabin", cabin()}}};
    }
    // A fresh record of `model` for a write to change or delete.
    std::string fresh(const std::string &model)
    {
        // Built once and shared by all calls, which works because these documents hold no ids from
        // the store. Records that point at other records are put together further down, anew on
        // each call.
        static const std::map<std::string, Json> documents = {
            {"Doctor", {{"doctorName", "Dr. Tested"}}},
            {"DistanceCategory", {{"distanceCategory", "Tested"}, {"limitFromNew", 1}, {"limitToNew", 2}}},
            {"MedicineInfo", {{"valueType", "CABIN MEDICINE"}, {"valueName", "Tested"}}},
        };
        // "OldPatient" is no collection but a key of this helper: both names store into Patient
        // and differ in `patientType`. Calls built on it must still name "Patient" as their model.
        if (model == "Patient" || model == "OldPatient")
            return patient(model == "Patient" ? "NEW" : "OLD");
        // The name "Dr. Tested" is relied on by the test of prescriber names, which sends it back
        // as the unchanged name.
        if (model == "Prescriber")
            return store.insertRaw(model, {{"prescriberName", "Dr. Tested"}, {"cabinNumber", cabin()}});
        if (model == "AccessLevel") // level names are unique
            return store.insertRaw(model, {{"accessName", "Tested " + std::to_string(++made)}});
        // The account sits on the Reception level, not on the Administrator one, whose accounts a
        // Custom level may not touch; otherwise the staff rows would be refused for a different
        // reason.
        if (model == "AdminStaff")
            return store.insertRaw(model,
                                   {{"staffName", "Tested"},
                                    {"staffContact", "fresh-" + std::to_string(++made)},
                                    {"accessLevel", any("AccessLevel", {{"accessName", "Reception"}})}});
        // The media hangs on a new patient. The note below hangs on an old one instead.
        if (model == "MemberMedia")
            return store.insertRaw(model, {{"memberId", patient("NEW")}, {"entryType", "Report"}, {"status", 1}});
        if (model == "Prescription")
            return store.insertRaw(model, {{"patientId", patient("NEW")}, {"visitDetails", "Fever"}, {"status", 1}});
        if (model == "AdminNote")
            return store.insertRaw(model, {{"patient", patient("OLD")}, {"adminNote", "Note"}});
        // `at` throws for a model without an entry, so a row with a misspelt or unsupported model
        // fails loudly instead of storing an empty record.
        return store.insertRaw(model, documents.at(model));
    }

    // The plain list request. It names no print window, which matters for PrintBatch: the rows
    // expect such a read to need the pages of all three windows.
    static Call read(const std::string &model)
    {
        return {"common/getAll", {{"useModel", model}, {"useWhere", {{"status", 1}}}, {"useLimit", 5}}};
    }
    // Narrows the read to one window inside an `$and`, from which the server has to tell whose
    // page is needed. In the rows "200" goes with pharmacyWindow2 and "300" with pharmacyWindow3.
    static Call batches(const std::string &window)
    {
        return {"common/getAll",
                {{"useModel", "PrintBatch"},
                 {"useMessage", "Print Info"},
                 {"useWhere", {{"$and", {{{"printWindow", window}}, {{"status", 1}}}}}}}};
    }
    static Call insert(const std::string &model, const Json &useData)
    {
        return {"common/insertOne", {{"useModel", model}, {"useMessage", model}, {"useData", useData}}};
    }
    // The trailing `true` makes this a PUT. The record is named by its bare id in
    // `useUpdateWhere`, not by a condition object.
    static Call update(const std::string &model, const std::string &id, const Json &useData)
    {
        return {"common/updateOne", {{"useModel", model}, {"useData", useData}, {"useUpdateWhere", id}}, true};
    }
    // An empty body is enough where a row is about the access check alone; the allowed account
    // then gets the operation's own 406, which the row states as its allowedStatus.
    static Call operation(const std::string &name) { return {name, Json::object()}; }
    // Deleting goes through the same endpoint as an update and sets `status` to 0. With `isDelete`
    // the server asks for the delete right: the rows allow it to levels that hold delete_data
    // without edit_data.
    static Call remove(const std::string &model, const std::string &id)
    {
        return {"common/updateOne",
                {{"useModel", model},
                 {"useData", {{"status", 0}}},
                 {"useUpdateWhere", id},
                 {"skipMiddleWare", true},
                 {"isDelete", true}},
                true};
    }

    // Counts up before each use, so names, contacts and numbers built from it differ within a
    // test. It is shared by fresh() and the rows, hence gaps in any one series are normal.
    int made = 0;
};

// One right under test: the same kind of request is sent by an account that should get through and
// by one that should not. Choose `refused` as close to `allowed` as possible, so that the row
// shows which single key or kind decides.
struct Row
{
    // Printed with every failed expectation of the row, as all rows run in one loop of one test.
    const char *what;
    Level allowed;
    Level refused;
    std::function<Call(PermissionsTest &)> call; // built anew for each account
    // A row may expect 406 here when its request passes the access check but is too empty to be
    // carried out; this spares the row a complete valid request.
    int allowedStatus = 200;
};

// A level for a screen under "Master": it needs the page "master" and the screen's own page
// together. master("doctor", "add_data") gives the pages master and doctor and the activity
// add_data.
Level master(const std::string &screen, const std::string &activity = "")
{
    Level level{{"master", screen}};
    // Without this test a call with one argument would put an empty string among the activities
    // instead of leaving the list empty.
    if (!activity.empty())
        level.activities = {activity};
    return level;
}

TEST_F(PermissionsTest, EachCollectionAndOperationNeedsItsPagesActivitiesAndKind)
{
    using T = PermissionsTest;
    // No page, no activity and the kind Custom: the refused side wherever a single page is what
    // opens the request.
    const Level none;
    // Holds every page and activity but is still of kind Custom. Rows use it as the refused level
    // to show that a right hangs on the kind and cannot be gained by collecting keys.
    const Level everything{tenancy::pageKeys(), tenancy::activityKeys()};
    // Used on both sides: it may delete a new patient but not an old one, because registerEnquiry
    // covers the first and searchOldToken the second.
    const Level deletes{{"registerEnquiry"}, {"delete_data"}};
    const std::vector<Row> rows = {
        // Reads of what only some screens show.
        {"Patient read", {{"outerReception"}}, none, [](T &) { return read("Patient"); }},
        {"Patient read by a side panel list", {.notify1 = 8}, {.notify1 = 9}, [](T &) { return read("Patient"); }},
        {"Prescription read", {{"caseAllocated"}}, {{"registerEnquiry"}}, [](T &) { return read("Prescription"); }},
        {"Prescription read on the timeline",
         {{"searchOldToken"}, {"search_open_profile"}},
         {{"searchOldToken"}},
         [](T &) { return read("Prescription"); }},
        {"MemberMedia read", {{"registerEnquiry"}}, {{"caseAllocated"}}, [](T &) { return read("MemberMedia"); }},
        {"Feedback read", {{"feedback"}}, none, [](T &) { return read("Feedback"); }},
        {"AdminNote read", ofKind(none, tenancy::Administrator), everything, [](T &) { return read("AdminNote"); }},
        // Print batches per window, as the side panel asks for them.
        {"PrintBatch read of window 2",
         {{"pharmacyWindow2"}},
         {{"pharmacyWindow1"}},
         [](T &) { return batches("200"); }},
        {"PrintBatch read of window 2 by its side panel list",
         {.notify1 = 10},
         {.notify1 = 9},
         [](T &) { return batches("200"); }},
        {"PrintBatch read of window 3",
         {{"pharmacyWindow3"}},
         {{"pharmacyWindow2"}},
         [](T &) { return batches("300"); }},
        {"PrintBatch read naming no window",
         {{"pharmacyWindow1", "pharmacyWindow2", "pharmacyWindow3"}},
         {{"pharmacyWindow1", "pharmacyWindow2"}},
         [](T &) { return read("PrintBatch"); }},
        {"AdminStaff read", master("loginControls"), {{"loginControls"}}, [](T &) { return read("AdminStaff"); }},
        {"AccessLevel read", master("loginControls"), {{"master"}}, [](T &) { return read("AccessLevel"); }},

        // Catalogue writes from their "Master" screens.
        {"Doctor insert", master("doctor", "add_data"), without(master("doctor"), "add_data"),
         [](T &) {
             return insert("Doctor", {{"doctorName", "Dr. New"}});
         }},
        {"Doctor insert on case allocation",
         {{"caseAllocation"}, {"add_data"}},
         {{"caseAllocation"}},
         [](T &) {
             // The request is the same as in the row above, yet the level has neither "master" nor
             // "doctor": a collection can be opened by more than one combination of page and
             // activity.
             return insert("Doctor", {{"doctorName", "Dr. New"}});
         }},
        {"Doctor update", master("doctor", "edit_data"), without(master("doctor", "edit_data"), "master"),
         [](T &t) {
             // The refused level keeps the doctor page and edit_data and loses just "master",
             // which shows that a screen's own page does not suffice.
             return update("Doctor", t.fresh("Doctor"), {{"doctorName", "Dr. Renamed"}});
         }},
        {"Doctor delete", master("doctor", "delete_data"), master("doctor"),
         [](T &t) { return remove("Doctor", t.fresh("Doctor")); }},
        {"DistanceCategory insert", master("medicineDistance", "add_data"),
         without(master("medicineDistance", "add_data"), "medicineDistance"),
         [](T &) {
             // Here the refused level keeps "master" and add_data and loses the screen's page, the
             // counterpart of the doctor update above. The limits travel as strings, unlike the
             // numbers that fresh() stores.
             return insert("DistanceCategory",
                           {{"distanceCategory", "New"},
                            {"limitFromNew", "1"},
                            {"limitToNew", "9"},
                            {"limitFromOld", "1"},
                            {"limitToOld", "9"}});
         }},
        {"DistanceCategory update", master("medicineDistance", "edit_data"), master("medicineDistance"),
         [](T &t) {
             return update("DistanceCategory", t.fresh("DistanceCategory"), {{"distanceCategory", "Renamed"}});
         }},
        {"DistanceCategory delete", master("medicineDistance", "delete_data"), master("doctor", "delete_data"),
         [](T &t) { return remove("DistanceCategory", t.fresh("DistanceCategory")); }},
        {"MedicineInfo insert", master("medicineDistance", "add_data"), master("prescriber", "add_data"),
         [](T &) {
             // The refused level may add data, but on the prescriber screen: add_data counts
             // together with the page of the collection, not for the whole catalogue.
             return insert("MedicineInfo", {{"valueType", "CABIN MEDICINE"}, {"valueName", "New"}});
         }},
        {"MedicineInfo update", master("medicineDistance", "edit_data"), master("medicineDistance"),
         [](T &t) {
             return update("MedicineInfo", t.fresh("MedicineInfo"), {{"valueName", "Renamed"}});
         }},
        {"MedicineInfo delete", master("medicineDistance", "delete_data"), master("medicineDistance"),
         [](T &t) { return remove("MedicineInfo", t.fresh("MedicineInfo")); }},
        {"Prescriber insert", master("prescriber", "add_data"), master("doctor", "add_data"),
         [](T &t) {
             return insert("Prescriber",
                           {{"prescriberName", "Dr. New"}, {"cabinNumber", t.cabin()}, {"profileImage", ""}});
         }},
        {"Prescriber update", master("prescriber", "edit_data"), master("prescriber"),
         [](T &t) {
             // Changes the picture and not the name. Renaming a prescriber is refused by a camp
             // setting even to an administrator, so a new name would give 406 to the allowed
             // account too.
             return update("Prescriber", t.fresh("Prescriber"), {{"profileImage", ""}});
         }},
        {"Prescriber delete", master("prescriber", "delete_data"), master("prescriber"),
         [](T &t) { return remove("Prescriber", t.fresh("Prescriber")); }},
        {"BusinessInfo update",
         {{"resetNew"}, {"edit_data"}},
         {{}, {"edit_data"}},
         [](T &t) {
             // Works on the stored active record instead of a fresh one, so a successful call
             // leaves `hallLimit` changed for the rows that follow.
             return update("BusinessInfo", t.any("BusinessInfo", {{"status", 1}}), {{"hallLimit", "40"}});
         }},

        // Accounts and levels.
        {"AdminStaff insert", master("loginControls", "add_data"), master("prescriber", "add_data"),
         [](T &t) {
             // The "new-" prefix keeps these contacts apart from the "fresh-" ones of fresh(), and
             // the counter keeps the two calls of this row apart from each other.
             return insert("AdminStaff",
                           {{"profileImage", ""},
                            {"accessLevel", t.any("AccessLevel", {{"accessName", "Reception"}})},
                            {"staffName", "New"},
                            {"staffContact", "new-" + std::to_string(++t.made)},
                            {"staffPassword", "secret-pass"}});
         }},
        {"AdminStaff update", master("loginControls", "edit_data"), master("loginControls"),
         [](T &t) {
             return update("AdminStaff", t.fresh("AdminStaff"), {{"staffName", "Renamed"}});
         }},
        {"AdminStaff delete", master("loginControls", "delete_data"),
         without(master("loginControls", "delete_data"), "master"),
         [](T &t) { return remove("AdminStaff", t.fresh("AdminStaff")); }},
        {"AccessLevel insert", master("loginControls", "add_data"), master("loginControls"),
         [](T &) {
             // The name is fixed although level names are unique. That works because the refused
             // account's attempt must store nothing; the allowed account is the first to use the
             // name.
             return insert("AccessLevel", {{"accessName", "New"}});
         }},
        {"AccessLevel update", master("loginControls", "edit_data"), master("medicineDistance", "edit_data"),
         [](T &t) {
             return update("AccessLevel", t.fresh("AccessLevel"), {{"accessName", "Renamed"}});
         }},
        {"AccessLevel delete", master("loginControls", "delete_data"), master("loginControls"),
         [](T &t) { return remove("AccessLevel", t.fresh("AccessLevel")); }},

        // Patients, new and old.
        {"new Patient insert",
         {{"registerEnquiry"}, {"add_data"}},
         {{"outerReception"}, {"add_data"}},
         [](T &t) {
             // No `patientType` is sent, and the request is judged as one for a new patient.
             // add_data alone does not open it, as the refused level has that on another page.
             return insert("Patient",
                           {{"profileImage", ""},
                            {"patientName", "New"},
                            {"favourOf", "S/O"},
                            {"favourName", "F"},
                            {"contactNo", "9876500000"},
                            {"patientDob", "1990-01-01"},
                            {"district", "Amritsar"},
                            {"distanceCategory", t.category()}});
         }},
        {"old Patient insert",
         ofKind({{"folderCases"}, {"add_data"}}, tenancy::Administrator),
         {{"folderCases"}, {"add_data"}},
         [](T &t) {
             // `patientType` OLD brings in a stricter rule: the same page and activity pass for an
             // Administrator and fail for a Custom level. Braced lists are evaluated from left to
             // right, so `++t.made` comes before the later `t.made` and both numbers agree, such
             // as "C7-5" and "5".
             return insert("Patient",
                           {{"profileImage", ""},
                            {"patientType", "OLD"},
                            {"allocatedNoDisplay", "C7-" + std::to_string(++t.made)},
                            {"prescribedBy", ""},
                            {"campSeries", "C7"},
                            {"allocatedNo", std::to_string(t.made)},
                            {"patientName", "Old"},
                            {"favourOf", "S/O"},
                            {"favourName", "F"},
                            {"contactNo", "9876500000"},
                            {"patientDob", "1990-01-01"},
                            {"district", "Amritsar"},
                            {"distanceCategory", t.category()}});
         }},
        {"new Patient update",
         {{"registerEnquiry"}, {"edit_data"}},
         {{"registerEnquiry"}},
         [](T &t) {
             return update("Patient", t.fresh("Patient"), {{"patientName", "Renamed"}});
         }},
        {"new Patient picture on case allocation",
         {{"caseAllocation"}, {"edit_data"}},
         {{"outerReception"}, {"edit_data"}},
         [](T &t) {
             // The picture is the only field sent. Both levels hold edit_data, so it is the
             // caseAllocation page that decides.
             return update("Patient", t.fresh("Patient"), {{"profileImage", ""}});
         }},
        {"old Patient update",
         {{"searchOldToken"}, {"edit_data", "search_edit_profile"}},
         {{"searchOldToken"}, {"edit_data"}},
         [](T &t) {
             // The data is the same as for the new patient above, so the server has to go by the
             // stored record's type. For an old patient edit_data is not enough;
             // search_edit_profile must be there as well.
             return update("Patient", t.fresh("OldPatient"), {{"patientName", "Renamed"}});
         }},
        {"new Patient delete",
         deletes,
         {{"searchOldToken"}, {"delete_data"}},
         [](T &t) { return remove("Patient", t.fresh("Patient")); }},
        {"old Patient delete",
         {{"searchOldToken"}, {"delete_data"}},
         deletes,
         [](T &t) { return remove("Patient", t.fresh("OldPatient")); }},

        // Records shown around a patient.
        {"Prescription update on the timeline",
         {{"SearchAll"}, {"edit_data"}},
         {{"SearchAll"}},
         [](T &t) {
             return update("Prescription", t.fresh("Prescription"), {{"visitDetails", "Better"}});
         }},
        {"MemberMedia insert",
         {{"searchOldToken"}, {"add_data"}},
         {{"searchOldToken"}},
         [](T &t) {
             // The patient is stored first, so `memberId` names a record that exists when the
             // allowed account's insert is carried out.
             return insert("MemberMedia",
                           {{"profileImage", "x.jpg"},
                            {"memberId", t.patient("NEW")},
                            {"entryType", "Report"},
                            {"mediaDate", "2024-03-05"},
                            {"remarks", ""}});
         }},
        {"MemberMedia update",
         {{"registerEnquiry"}, {"edit_data"}},
         {{"allPrescribed"}, {"edit_data"}},
         [](T &t) {
             return update("MemberMedia", t.fresh("MemberMedia"), {{"remarks", "Seen"}});
         }},
        {"MemberMedia delete", deletes, without(deletes, "delete_data"),
         [](T &t) { return remove("MemberMedia", t.fresh("MemberMedia")); }},
        {"Feedback insert",
         {{"searchOldToken"}, {"search_feedback"}},
         {{"searchOldToken"}, {"add_data"}},
         [](T &t) {
             // An insert that does not go by add_data: the refused level has that activity and the
             // same page, and still lacks search_feedback.
             return insert(
                 "Feedback",
                 {{"campSeries", "C1"}, {"patient", t.patient("OLD")}, {"feedback", "7"}, {"feedbackType", "PAT"}});
         }},
        {"AdminNote delete", ofKind({{}, {"delete_data"}}, tenancy::Administrator), everything,
         [](T &t) { return remove("AdminNote", t.fresh("AdminNote")); }},

        // Pictures.
        {"profile picture upload",
         {{"registerEnquiry"}, {"edit_data"}},
         {{"registerEnquiry"}},
         [](T &) { return Call{.upload = "profilePicture"}; }},
        {"profile picture upload on case allocation",
         {{"caseAllocation"}, {"edit_data"}},
         {{"caseAllocation"}},
         [](T &) { return Call{.upload = "profilePicture"}; }},
        {"profile picture upload on the login controls", master("loginControls", "add_data"), master("loginControls"),
         [](T &) { return Call{.upload = "profilePicture"}; }},
        {"document upload",
         {{"searchOldToken"}, {"add_data"}},
         {{"searchOldToken"}},
         [](T &) { return Call{.upload = "documents"}; }},

        // Camp operations.
        {"custom/releaseNote", ofKind(none, tenancy::Cabin), everything,
         [](T &) {
             // The kind alone decides: a Cabin level without any page gets through, a Custom level
             // with all of them does not.
             return Call{"custom/releaseNote", {{"softVersion", "9.9.9"}}};
         }},
        {"custom/assignTokenNewPatient", {{"outerReception"}}, none, [](T &t) { return t.tokenRequest("NEW"); }},
        {"custom/assignTokenOldPatient",
         {{"searchOldToken"}, {"search_token"}},
         {{"searchOldToken"}},
         [](T &t) { return t.tokenRequest("OLD"); }},
        {"custom/assignAllocatedNo",
         {{"caseAllocation"}},
         none,
         [](T &t) {
             // The patient is inserted here and not through patient(), because it needs
             // `patientLevel` TOKEN; a `doctor` with status 1 must exist in the demo data for
             // any() to find.
             return Call{"custom/assignAllocatedNo",
                         {{"patientId",
                           t.store.insertRaw("Patient",
                                             {{"patientName", "Tested Patient"},
                                              {"patientLevel", "TOKEN"},
                                              {"distanceCategory", t.category()}})},
                          {"campNumber", ""},
                          {"campSeries", "C7"},
                          {"doctor", t.any("Doctor", {{"status", 1}})}}};
         }},
        {"custom/cabinEntered",
         ofKind({{"followUp"}}, tenancy::Cabin),
         {{"followUp"}},
         [](T &t) {
             // Both levels have the followUp page; they differ in the kind, which has to be Cabin.
             return Call{"custom/cabinEntered", {{"patientId", t.patient("NEW")}}};
         }},
        {"custom/savePatientPrescription",
         ofKind({{"caseAllocated"}}, tenancy::Cabin),
         {{"caseAllocated"}},
         [](T &) { return operation("custom/savePatientPrescription"); },
         406}, // past the access check, an empty prescription names no patient
        {"custom/saveDirectPrescription",
         {{"SearchAll"}, {"allow_new_timeline_prescription"}},
         {{"SearchAll"}},
         [](T &) { return operation("custom/saveDirectPrescription"); },
         406}, // past the access check, an empty prescription is not in the series DIRECT
        {"custom/getWindowsData",
         {{"pharmacyWindow1"}},
         {{"pharmacyWindow2"}},
         [](T &) {
             // As with print batches, the window inside the filter picks the page: `rxWindow` 100
             // belongs to pharmacyWindow1. It is a number here, while `printWindow` is sent as a
             // string.
             return Call{"custom/getWindowsData", {{"useWhere", {{"$and", {{{"rxWindow", 100}}}}}}, {"usePage", 1}}};
         }},
        {"custom/assignedVideographyTokenNo",
         {{"videography"}},
         {{"pharmacyWindow1"}},
         [](T &) { return operation("custom/assignedVideographyTokenNo"); },
         406}, // past the access check, an empty answer names no patient
        {"custom/createPrintBatch",
         {{"pharmacyWindow3"}},
         {{"pharmacyWindow1"}},
         [](T &) {
             // The window stands directly in the body this time, not in a filter, and "300" again
             // asks for pharmacyWindow3.
             return Call{"custom/createPrintBatch", {{"window", "300"}}};
         }},
        {"share/getPdf",
         {.notify1 = 11},
         none,
         [](T &) {
             return Call{"share/getPdf", {{"selectedType", "medicineSlip"}, {"batchId", "000000000000000000000000"}}};
         },
         406}, // past the access check, no such batch
        {"custom/getHallWaiting",
         {{"liveWaiting"}},
         none,
         [](T &) {
             return Call{"custom/getHallWaiting", {{"useModel", "MedicineInfo"}, {"useSort", "30"}}};
         }},
        {"custom/findDuplicatePatients",
         {{"searchOldToken"}, {"edit_data", "search_edit_profile"}},
         {{"searchOldToken"}, {"edit_data"}},
         [](T &) {
             // Takes the same page and activities as the update of an old patient above.
             return Call{"custom/findDuplicatePatients", {{"patientName", "Asha Rani"}, {"contactNo", "9876543210"}}};
         }},
        {"custom/resetData",
         ofKind({{"resetNew"}}, tenancy::Administrator),
         {{"resetNew"}},
         [](T &) {
             return Call{"custom/resetData", {{"resetFor", "old"}, {"resetType", "token"}}};
         }},
    };

    // The refused account goes first. Its attempt must leave no trace, so the allowed account then
    // meets the state that the row expects. EXPECT rather than ASSERT lets the remaining rows run
    // after a failure.
    for (const Row &row : rows) {
        const Answer refused = send(row.call(*this), tokenFor(row.refused));
        EXPECT_EQ(refused.status, 406) << row.what << ": " << refused.raw;
        // Comparing the message makes sure that the 406 came from the access check and not from a
        // later check of the request's content.
        EXPECT_EQ(refused.body["message"], kLimited) << row.what;
        // The call is built a second time, so a delete or update gets a record of its own and the
        // counter gives new unique values.
        const Answer allowed = send(row.call(*this), tokenFor(row.allowed));
        EXPECT_EQ(allowed.status, row.allowedStatus) << row.what << ": " << allowed.raw;
    }

    // Every collection has a row for each of the four actions in the server's table.
    std::set<std::pair<std::string, camp::Action>> described;
    // Only subject and action are kept. Several rules for the same pair, such as the two ways to
    // insert a doctor, fall together into one entry.
    for (const camp::AccessRule &rule : camp::accessTable())
        described.insert({std::string(rule.subject), rule.action});
    // Checks 13 collections by 4 actions, 52 pairs. The names are written out here, so a new
    // collection has to be added by hand; the next test takes its collections from the schema.
    for (const char *model :
         {"AccessLevel", "AdminNote", "AdminStaff", "BusinessInfo", "DistanceCategory", "Doctor", "Feedback",
          "MedicineInfo", "MemberMedia", "Patient", "Prescriber", "Prescription", "PrintBatch"})
        for (camp::Action action :
             {camp::Action::Read, camp::Action::Insert, camp::Action::Update, camp::Action::Delete})
            EXPECT_TRUE(described.contains({model, action})) << model << " action " << static_cast<int>(action);
}

// The server checks every logged-in endpoint at the door against the access table: an operation
// against the rules under its own name, an endpoint on collections against each collection's rules
// for every action it takes. An endpoint without rules, or rules for no endpoint, fail here.
TEST_F(PermissionsTest, EveryEndpointHasItsAccessRules)
{
    std::set<std::pair<std::string, camp::Action>> described;
    for (const camp::AccessRule &rule : camp::accessTable())
        described.insert({std::string(rule.subject), rule.action});

    // `open` gathers the endpoints that need no login and `operations` those checked under their
    // own name. Both are compared after the loop, once every endpoint has been sorted.
    std::set<std::string> open, operations;
    for (const auto &[name, endpoint] : server.endpoints()) {
        const http::Door &door = endpoint.door;
        // The type of handler, not the door, marks an endpoint as public. Such endpoints skip the
        // rule checks below, which is why their exact set is pinned after the loop.
        if (std::holds_alternative<http::PublicHandler>(endpoint.run)) {
            open.insert(name);
        } else if (!door.operation.empty()) {
            // The rules are looked up under the door's name, so a door that carried another
            // operation's name would be checked against the wrong rights.
            EXPECT_EQ(door.operation, name);
            EXPECT_TRUE(described.contains({name, camp::Action::Run})) << name << " has no access rule";
            operations.insert(name);
        } else {
            // With neither an operation nor actions there would be no subject to look up, and the
            // loops below would pass without testing anything.
            EXPECT_FALSE(door.collectionActions.empty()) << name << " names no access subject";
            for (const schema::Collection &collection : schema::collections())
                for (camp::Action action : door.collectionActions)
                    EXPECT_TRUE(described.contains({std::string(collection.name), action}))
                        << name << ": " << collection.name << " has no rule for action " << static_cast<int>(action);
        }
    }
    // Compared as a whole set: an endpoint that becomes public, or stops being so, fails here
    // until this list is changed on purpose.
    EXPECT_EQ(open,
              (std::set<std::string>{"common/getSoftwareVersion", "entry/createOtp", "entry/signIn", "entry/signUp"}));
    // The opposite direction: a Run rule left behind after its endpoint was renamed or removed is
    // reported. Rules for the other actions have collections as subjects and are passed over.
    for (const auto &[subject, action] : described)
        if (action == camp::Action::Run)
            EXPECT_TRUE(operations.contains(subject)) << "the access rule of " << subject << " is no endpoint's";
}

TEST_F(PermissionsTest, AnAccountWithoutPagesReadsTheCataloguesAndItsOwnRecordOnly)
{
    // An empty Level has no pages, no activities and kind Custom.
    const std::string token = tokenFor({});
    // The token's `_id` claim is the id of the account's own AdminStaff record, the one such
    // record this account may read.
    const std::string ownId = tokenClaims(token)["_id"];
    for (const char *model : {"Doctor", "DistanceCategory", "Prescriber", "MedicineInfo", "BusinessInfo"}) {
        const Answer answer = server.post("common/getAll", {{"useModel", model}, {"useWhere", {{"status", 1}}}}, token);
        EXPECT_EQ(answer.status, 200) << model << ": " << answer.raw;
        // A status of 200 with an empty list would not prove that the account can read the
        // catalogue.
        EXPECT_FALSE(answer.body["data"]["docs"].empty()) << model;
    }
    const Answer own =
        server.post("common/getOne", {{"useModel", "AdminStaff"}, {"useWhere", {{"_id", ownId}}}}, token);
    // ASSERT stops the test here on failure, since the body of a refused answer has no record to
    // compare.
    ASSERT_EQ(own.status, 200) << own.raw;
    EXPECT_EQ(own.body["data"]["_id"], ownId);
    // The session's catalogue request of the client, in one call.
    const Json catalogues = {
        {"useData",
         Json::array({{{"useModel", "Doctor"}, {"useWhere", {{"status", 1}}}, {"useSort", "doctorName"}},
                      {{"useModel", "DistanceCategory"}, {"useWhere", {{"status", 1}}}},
                      {{"useModel", "Prescriber"}, {"useWhere", {{"status", 1}}}}})}};
    EXPECT_EQ(server.post("common/getMultipleAll", catalogues, token).status, 200);

    // The request has the same form as the one for the own record and differs in the id, so the
    // server must look at which record is asked for and not just at the collection.
    const Answer other = server.post(
        "common/getOne",
        {{"useModel", "AdminStaff"}, {"useWhere", {{"_id", any("AdminStaff", {{"staffContact", "admin"}})}}}}, token);
    EXPECT_EQ(other.status, 406);
    EXPECT_EQ(other.body["message"], kLimited);
    // Doctor alone may be read by this account. One collection it may not read refuses the whole
    // request, instead of returning the permitted part.
    const Json withPatients = {{"useData", Json::array({{{"useModel", "Doctor"}}, {{"useModel", "Patient"}}})}};
    EXPECT_EQ(server.post("common/getMultipleAll", withPatients, token).status, 406);
    // A different way to get at patient data, here one field of it, must ask for the same right as
    // reading the collection.
    EXPECT_EQ(server
                  .post("common/typeData",
                        {{"useModel", "Patient"}, {"textId", "district"}, {"useWhere", Json::object()}}, token)
                  .status,
              406);
}

TEST_F(PermissionsTest, OnlyAdministratorsMakeOrTouchAdministrators)
{
    // The strongest level short of an administrator: every page and the three data activities,
    // with kind left at Custom. Refusals below therefore come from the rule about administrators
    // and one's own account, not from a missing key.
    const std::string manager = tokenFor({tenancy::pageKeys(), {"add_data", "edit_data", "delete_data"}});
    const std::string managerId = tokenClaims(manager)["_id"];
    const std::string administratorLevel = any("AccessLevel", {{"accessName", "Administrator"}});
    // The id of the manager's access level is read from the stored account; the last attempt below
    // is aimed at that level.
    const std::string managerLevel = store.findRaw("AdminStaff", {{"_id", managerId}})->value("accessLevel", "");
    // Sent twice: by the manager, who must be refused, and at the end by the administrator, who
    // succeeds. The second shows that nothing in the data itself caused the refusal.
    const Json newAdmin = {{"profileImage", ""},
                           {"accessLevel", administratorLevel},
                           {"staffName", "Self Made"},
                           {"staffContact", "selfmade"},
                           {"staffPassword", "secret-pass"}};
    const std::string adminId = any("AdminStaff", {{"staffContact", "admin"}});
    struct Case
    {
        const char *what;
        Call call;
    };
    // Unlike the rows of the first test, these calls are all built beforehand. That is possible
    // because each must be refused, so none changes what a later one relies on.
    const Case cases[] = {
        {"give an account the Administrator level", insert("AdminStaff", newAdmin)},
        {"move oneself to the Administrator level",
         update("AdminStaff", managerId, {{"accessLevel", administratorLevel}})},
        {"change an administrator's password", update("AdminStaff", adminId, {{"staffPassword", "taken-over"}})},
        {"rename the Administrator level", update("AccessLevel", administratorLevel, {{"accessName", "Boss"}})},
        {"delete the Administrator level", remove("AccessLevel", administratorLevel)},
        {"delete one's own account", remove("AdminStaff", managerId)},
    };
    for (const Case &c : cases) {
        const Answer answer = send(c.call, manager);
        EXPECT_EQ(answer.status, 406) << c.what;
        EXPECT_EQ(answer.body["message"], kLimited) << c.what;
    }
    // Signing in with the original password proves that the refused password change did not reach
    // the store.
    EXPECT_EQ(server.signIn("admin", server.demo().loginPassword).status, 200);

    // Turning a Custom level into an Administrator one through its `status` is refused as well.
    const Answer minted = send(update("AccessLevel", managerLevel, {{"status", tenancy::Administrator}}), manager);
    // Any error status will do, as the attempt may be stopped by the access check or by a check of
    // the data. What counts is the stored value compared next.
    EXPECT_GE(minted.status, 400);
    // An access level keeps its kind in `status`. With 0 as the fallback, a record without that
    // field would not be mistaken for a Custom one.
    EXPECT_EQ(store.findRaw("AccessLevel", {{"_id", managerLevel}})->value("status", 0), tenancy::Custom);

    // Comes last because it really stores the account, after the manager's attempt with the same
    // contact has been checked.
    EXPECT_EQ(send(insert("AdminStaff", newAdmin), server.loginAdmin()).status, 200);
}

TEST_F(PermissionsTest, PrescriberNamesChangeOnlyWhenTheCampAllowsIt)
{
    // An administrator is used so that no missing right can explain the refusal; the camp's
    // setting binds this account as well.
    const std::string admin = server.loginAdmin();
    const std::string prescriber = fresh("Prescriber");
    // Kept as one call and sent before and after the setting changes, so the setting is the only
    // difference between the two answers.
    const Call rename = update("Prescriber", prescriber, {{"prescriberName", "Dr. Renamed"}, {"profileImage", ""}});
    const Answer refused = send(rename, admin);
    EXPECT_EQ(refused.status, 406);
    // A message of its own, distinct from kLimited: the account has the right to edit, but the
    // camp does not let names change.
    EXPECT_EQ(refused.body["message"], "NotAcceptableError: Prescriber Names Cannot Be Changed In This Camp");
    // The form sends the unchanged name along with every edit.
    EXPECT_EQ(
        send(update("Prescriber", prescriber, {{"prescriberName", "Dr. Tested"}, {"profileImage", ""}}), admin).status,
        200);

    // Written straight to the store while the server runs; the next request must already follow
    // the new value.
    store.updateRaw("BusinessInfo", any("BusinessInfo", {{"status", 1}}), {{"prescriberNameEditable", true}});
    EXPECT_EQ(send(rename, admin).status, 200);
}

} // namespace
