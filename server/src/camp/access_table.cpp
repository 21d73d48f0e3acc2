#include "camp/access_table.h"

#include "camp/endpoint_names.h"
#include "errors/refusal.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>

namespace curavel::camp {

namespace {

using Grants = std::vector<Grant>;
using tenancy::Administrator;
using tenancy::Cabin;

// The side panel lists of patients (types 1, 3–8) and of print batches (types 9–11).
const std::vector<int> patientLists = {1, 3, 4, 5, 6, 7, 8};
const std::vector<int> printLists = {9, 10, 11};

// A screen of the "Master" group: its own key and the group's.
Grant master(std::string_view screen, std::string_view activity = {})
{
    Grant grant{.pages = {"master", screen}};
    if (!activity.empty())
        grant.activities = {activity};
    return grant;
}

// The same activity on each of `screens`.
Grants onScreens(std::initializer_list<std::string_view> screens, std::string_view activity = {})
{
    Grants grants;
    for (std::string_view screen : screens) {
        grants.push_back({.pages = {screen}});
        if (!activity.empty())
            grants.back().activities = {activity};
    }
    return grants;
}

Grants joined(Grants first, const Grants &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The patient timeline: opened from folder cases, the pharmacy search, the old-patient search and
// the prescribed lists (the last two only with "search_open_profile") and from the administrators'
// notes. `activity` is what the timeline does on top of showing.
Grants timeline(std::string_view activity = {})
{
    Grants grants = {{.pages = {"folderCases"}},
                     {.pages = {"SearchAll"}},
                     {.pages = {"searchOldToken"}, .activities = {"search_open_profile"}},
                     {.pages = {"allPrescribed"}, .activities = {"search_open_profile"}},
                     {.kinds = {Administrator}}};
    if (!activity.empty())
        for (Grant &grant : grants)
            grant.activities.push_back(activity);
    return grants;
}

// The medical media of a patient: opened from the new-patient list and the old-patient search.
Grants memberMedia(std::string_view activity = {})
{
    return onScreens({"registerEnquiry", "searchOldToken"}, activity);
}

// Catalogues every screen loads with the session.
const Grants anyAccount = {Grant{}};

// Screens that list patients, and the side panel lists of patients.
Grants patientScreens()
{
    Grants grants =
        onScreens({"home", "registerEnquiry", "outerReception", "caseAllocation", "videography", "caseAllocated",
                   "searchOldToken", "SearchAll", "followUp", "repeatMedicine", "pharmacyWindow1", "pharmacyWindow2",
                   "pharmacyWindow3", "folderCases", "oldTokened", "allPrescribed"});
    grants.push_back({.sidePanelLists = patientLists});
    grants.push_back({.kinds = {Administrator}}); // the administrators' notes embed their patients
    return grants;
}

const Grants windows = onScreens({"pharmacyWindow1", "pharmacyWindow2", "pharmacyWindow3"});

// The batches of one window: its own screen, and the side panel list of its batches.
Grants batchesOf(std::string_view screen, int sidePanelList)
{
    return {{.pages = {screen}}, {.sidePanelLists = {sidePanelList}}};
}
const Grants cabinDesks = {{.pages = {"caseAllocated"}, .kinds = {Cabin}}, {.pages = {"followUp"}, .kinds = {Cabin}}};

// The grants of every insert and update of `models`.
Grants writersOf(const std::vector<AccessRule> &rules, std::initializer_list<std::string_view> models)
{
    Grants grants;
    for (const AccessRule &rule : rules)
        if ((rule.action == Action::Insert || rule.action == Action::Update) &&
            std::find(models.begin(), models.end(), rule.subject) != models.end())
            for (Grant grant : rule.grants) {
                grant.onlyKeys.clear();
                grants.push_back(std::move(grant));
            }
    return grants;
}

std::vector<AccessRule> describe()
{
    using enum Action;
    const Grant loginControls = master("loginControls");
    std::vector<AccessRule> rules = {
        // Catalogues: readable by every account; written from their "Master" screens.
        {"BusinessInfo", Read, "", anyAccount},
        {"BusinessInfo", Insert, "", {}},
        {"BusinessInfo", Update, "", {{.pages = {"resetNew"}, .activities = {"edit_data"}}}},
        {"BusinessInfo", Delete, "", {}},
        {"DistanceCategory", Read, "", anyAccount},
        {"DistanceCategory", Insert, "", {master("medicineDistance", "add_data")}},
        {"DistanceCategory", Update, "", {master("medicineDistance", "edit_data")}},
        {"DistanceCategory", Delete, "", {master("medicineDistance", "delete_data")}},
        {"MedicineInfo", Read, "", anyAccount},
        {"MedicineInfo", Insert, "", {master("medicineDistance", "add_data")}},
        {"MedicineInfo", Update, "", {master("medicineDistance", "edit_data")}},
        {"MedicineInfo", Delete, "", {master("medicineDistance", "delete_data")}},
        {"Doctor", Read, "", anyAccount},
        // Case allocation adds case takers from its form too.
        {"Doctor",
         Insert,
         "",
         {master("doctor", "add_data"), {.pages = {"caseAllocation"}, .activities = {"add_data"}}}},
        {"Doctor", Update, "", {master("doctor", "edit_data")}},
        {"Doctor", Delete, "", {master("doctor", "delete_data")}},
        {"Prescriber", Read, "", anyAccount},
        {"Prescriber", Insert, "", {master("prescriber", "add_data")}},
        {"Prescriber", Update, "", {master("prescriber", "edit_data")}},
        {"Prescriber", Delete, "", {master("prescriber", "delete_data")}},

        // Accounts and levels: the login controls; the cabin lists of the prescriber and tokened
        // patients screens, which see the cabin accounts only; one's own record for every account.
        {"AdminStaff",
         Read,
         "",
         {loginControls,
          {.pages = {"master", "prescriber"}, .cabinAccountsOnly = true},
          {.pages = {"oldTokened"}, .cabinAccountsOnly = true},
          {.ownRecordOnly = true}}},
        {"AdminStaff", Insert, "", {master("loginControls", "add_data")}},
        {"AdminStaff", Update, "", {master("loginControls", "edit_data")}},
        {"AdminStaff", Delete, "", {master("loginControls", "delete_data")}},
        {"AccessLevel", Read, "", {loginControls}},
        {"AccessLevel", Insert, "", {master("loginControls", "add_data")}},
        {"AccessLevel", Update, "", {master("loginControls", "edit_data")}},
        {"AccessLevel", Delete, "", {master("loginControls", "delete_data")}},

        // Patients: new ones are registered, edited and deleted on the new-patient list (case
        // allocation changes their picture); old ones are added as folder cases by administrators and
        // edited or deleted from the old-patient search.
        {"Patient", Read, "", patientScreens()},
        {"Patient", Insert, "NEW", {{.pages = {"registerEnquiry"}, .activities = {"add_data"}}}},
        {"Patient", Insert, "OLD", {{.pages = {"folderCases"}, .activities = {"add_data"}, .kinds = {Administrator}}}},
        {"Patient",
         Update,
         "NEW",
         {{.pages = {"registerEnquiry"}, .activities = {"edit_data"}},
          {.pages = {"caseAllocation"}, .activities = {"edit_data"}, .onlyKeys = {"profileImage"}}}},
        {"Patient", Update, "OLD", {{.pages = {"searchOldToken"}, .activities = {"edit_data", "search_edit_profile"}}}},
        {"Patient", Delete, "NEW", {{.pages = {"registerEnquiry"}, .activities = {"delete_data"}}}},
        {"Patient", Delete, "OLD", {{.pages = {"searchOldToken"}, .activities = {"delete_data"}}}},

        // Prescriptions: the profile's history and the timeline; the timeline corrects them. Camp
        // operations write them.
        {"Prescription", Read, "", joined(onScreens({"caseAllocated", "followUp", "repeatMedicine"}), timeline())},
        {"Prescription", Insert, "", {}},
        {"Prescription", Update, "", timeline("edit_data")},
        {"Prescription", Delete, "", {}},

        {"MemberMedia", Read, "", memberMedia()},
        {"MemberMedia", Insert, "", memberMedia("add_data")},
        {"MemberMedia", Update, "", memberMedia("edit_data")},
        {"MemberMedia", Delete, "", memberMedia("delete_data")},

        // Feedback: listed on its screen and read and given from the old-patient search.
        {"Feedback", Read, "", onScreens({"feedback", "searchOldToken"})},
        {"Feedback", Insert, "", {{.pages = {"searchOldToken"}, .activities = {"search_feedback"}}}},
        {"Feedback", Update, "", {}},
        {"Feedback", Delete, "", {}},

        // Administrators' notes: their screen has no menu entry; operations write them.
        {"AdminNote", Read, "", {{.kinds = {Administrator}}}},
        {"AdminNote", Insert, "", {}},
        {"AdminNote", Update, "", {}},
        {"AdminNote", Delete, "", {{.activities = {"delete_data"}, .kinds = {Administrator}}}},

        // Print batches go to those who may open their window; a read that names no window, to those
        // who may open all three.
        {"PrintBatch", Read, "", {{.pages = {"pharmacyWindow1", "pharmacyWindow2", "pharmacyWindow3"}}}},
        {"PrintBatch", Read, "100", batchesOf("pharmacyWindow1", 9)},
        {"PrintBatch", Read, "200", batchesOf("pharmacyWindow2", 10)},
        {"PrintBatch", Read, "300", batchesOf("pharmacyWindow3", 11)},
        {"PrintBatch", Insert, "", {}},
        {"PrintBatch", Update, "", {}},
        {"PrintBatch", Delete, "", {}},

        // Logging out, for every account; camp operations.
        {endpoint::logOut, Run, "", anyAccount},
        {endpoint::releaseNote, Run, "", {{.kinds = {Administrator, Cabin}}}},
        {endpoint::assignTokenNewPatient, Run, "", onScreens({"outerReception"})},
        {endpoint::assignTokenOldPatient, Run, "", {{.pages = {"searchOldToken"}, .activities = {"search_token"}}}},
        {endpoint::assignAllocatedNo, Run, "", onScreens({"caseAllocation"})},
        {endpoint::cabinEntered, Run, "", cabinDesks},
        {endpoint::savePatientPrescription, Run, "", cabinDesks},
        {endpoint::savePatientPrescription,
         Run,
         "repeat",
         {{.pages = {"repeatMedicine"}, .activities = {"allow_repeat_prescription"}}}},
        {endpoint::saveDirectPrescription, Run, "", timeline("allow_new_timeline_prescription")},
        {endpoint::getWindowsData, Run, "", joined(windows, onScreens({"videography"}))},
        {endpoint::getWindowsData, Run, "videography", onScreens({"videography"})},
        {endpoint::getWindowsData, Run, "100", onScreens({"pharmacyWindow1"})},
        {endpoint::getWindowsData, Run, "200", onScreens({"pharmacyWindow2"})},
        {endpoint::getWindowsData, Run, "300", onScreens({"pharmacyWindow3"})},
        {endpoint::assignedVideographyTokenNo, Run, "", onScreens({"videography"})},
        {endpoint::createPrintBatch, Run, "", windows},
        {endpoint::createPrintBatch, Run, "100", onScreens({"pharmacyWindow1"})},
        {endpoint::createPrintBatch, Run, "200", onScreens({"pharmacyWindow2"})},
        {endpoint::createPrintBatch, Run, "300", onScreens({"pharmacyWindow3"})},
        {endpoint::getPdf, Run, "", joined(windows, {{.sidePanelLists = printLists}})},
        {endpoint::getPdf, Run, "100", batchesOf("pharmacyWindow1", 9)},
        {endpoint::getPdf, Run, "200", batchesOf("pharmacyWindow2", 10)},
        {endpoint::getPdf, Run, "300", batchesOf("pharmacyWindow3", 11)},
        {endpoint::getHallWaiting, Run, "", onScreens({"liveWaiting"})},
        {endpoint::resetData, Run, "", {{.pages = {"resetNew"}, .kinds = {Administrator}}}},
        {endpoint::getAuditTrail, Run, "", {{.kinds = {Administrator}}}},
    };
    // A picture is uploaded by whoever may add or change a record that carries one; the keys a grant
    // is limited to do not apply, as an upload writes no record.
    rules.push_back(
        {endpoint::profilePictureUpload, Run, "", writersOf(rules, {"AdminStaff", "Prescriber", "Doctor", "Patient"})});
    rules.push_back({endpoint::documentUpload, Run, "", writersOf(rules, {"MemberMedia"})});
    // The duplicate check is asked by the forms that add and edit patients, all of whose accounts
    // read patients anyway.
    rules.push_back({endpoint::findDuplicatePatients, Run, "", writersOf(rules, {"Patient"})});
    return rules;
}

// Refuses (at start, through the first request) a table that names a key the access levels do not
// have or lists a rule twice.
void checkTable(const std::vector<AccessRule> &rules)
{
    auto known = [](const std::vector<std::string> &keys, std::string_view key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    std::set<std::tuple<std::string_view, Action, std::string_view>> seen;
    for (const AccessRule &rule : rules) {
        if (!seen.insert({rule.subject, rule.action, rule.variant}).second)
            throw std::logic_error("access rule listed twice: " + std::string(rule.subject));
        for (const Grant &grant : rule.grants) {
            for (std::string_view page : grant.pages)
                if (!known(tenancy::pageKeys(), page))
                    throw std::logic_error("access rule of " + std::string(rule.subject) + " names no page key " +
                                           std::string(page));
            for (std::string_view activity : grant.activities)
                if (!known(tenancy::activityKeys(), activity))
                    throw std::logic_error("access rule of " + std::string(rule.subject) + " names no activity key " +
                                           std::string(activity));
        }
    }
}

bool grants(const Grant &grant, const tenancy::AccessLevel &level, const AccessRequest &request)
{
    auto page = [&](std::string_view key) { return level.pageAllowed(key); };
    auto activity = [&](std::string_view key) { return level.activityAllowed(key); };
    auto sidePanel = [&](int type) { return level.showsSidePanelList(type); };
    auto writesOnly = [&] {
        return request.useData && request.useData->is_object() &&
            std::all_of(request.useData->items().begin(), request.useData->items().end(), [&](const auto &item) {
                   return std::find(grant.onlyKeys.begin(), grant.onlyKeys.end(), item.key()) != grant.onlyKeys.end();
               });
    };
    return std::all_of(grant.pages.begin(), grant.pages.end(), page) &&
        std::all_of(grant.activities.begin(), grant.activities.end(), activity) &&
        (grant.kinds.empty() || std::find(grant.kinds.begin(), grant.kinds.end(), level.kind) != grant.kinds.end()) &&
        (grant.sidePanelLists.empty() ||
         std::any_of(grant.sidePanelLists.begin(), grant.sidePanelLists.end(), sidePanel)) &&
        (!grant.ownRecordOnly || request.ownRecord) && (!grant.cabinAccountsOnly || request.cabinAccountsOnly) &&
        (grant.onlyKeys.empty() || writesOnly());
}

} // namespace

const std::vector<AccessRule> &accessTable()
{
    static const std::vector<AccessRule> rules = [] {
        std::vector<AccessRule> described = describe();
        checkTable(described);
        return described;
    }();
    return rules;
}

bool isAllowed(const tenancy::AccessLevel &level, const AccessRequest &request)
{
    const auto &rules = accessTable();
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const AccessRule &candidate) {
        return candidate.subject == request.subject && candidate.action == request.action &&
            candidate.variant == request.variant;
    });
    return rule != rules.end() && std::any_of(rule->grants.begin(), rule->grants.end(), [&](const Grant &grant) {
               return grants(grant, level, request);
           });
}

void requireAccess(const tenancy::Caller &caller, const AccessRequest &request)
{
    if (!isAllowed(caller.level, request))
        limitedAccess();
}

} // namespace curavel::camp
