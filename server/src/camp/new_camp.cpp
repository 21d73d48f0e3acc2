/*
 * Sets up a camp in a fixed order: the input is checked, a store is opened under a new name, the
 * first records are written in one transaction, and only then is the contact registered. The ids
 * returned by the inserts are collected in one result, which links the administrator to its access
 * level and is handed to the seed callback and the caller. The two digit checks at the top serve
 * this validation and are also open to other code.
 */
#include "camp/new_camp.h"

#include "tenancy/access_level.h"

#include <algorithm>

namespace curavel::camp {

namespace {
bool digitsOnly(const std::string &text, size_t minimum, size_t maximum)
{
    return text.size() >= minimum && text.size() <= maximum &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void require(bool condition, const std::string &reason)
{
    if (!condition)
        notAcceptable(reason);
}
} // namespace

bool isContactNumber(const std::string &text) { return digitsOnly(text, 6, 15); }

bool isCountryCode(const std::string &text) { return digitsOnly(text, 1, 4); }

CreatedCamp createCamp(tenancy::CampRegistry &registry, const NewCamp &camp,
                       const std::function<void(store::CampStore &, const CreatedCamp &)> &seed)
{
    // All checks run before a camp name is taken or a store opened, so a refused request leaves
    // nothing behind. The registry lookup comes last, once the code and contact are known to be
    // well formed.
    require(isCountryCode(camp.countryCode), "Country Code Must Be 1 To 4 Digits");
    require(isContactNumber(camp.contact), "Master Contact Must Be 6 To 15 Digits");
    require(!camp.businessName.empty() && camp.businessName.size() <= 200, "Camp Name Required");
    require(camp.adminUserName.size() >= 2 && camp.adminUserName.size() <= 64, "User Name Must Be 2 To 64 Characters");
    require(camp.adminPassword.size() >= 8, "Password Must Have At Least 8 Characters");
    require(!registry.findByContact(camp.countryCode, camp.contact), "This Contact Already Has A Camp");

    CreatedCamp created;
    created.newDbName = registry.newCampName();
    store::CampStore &store = registry.store(created.newDbName);
    store.transaction([&] {
        // Status 1 marks the active configuration, which is how the operation lookups and the hall
        // screen find it. The hallLimit of 50 applies when the hall screen sends no limit of its
        // own, and "C1" is the series that requests are compared with until it changes.
        store.insertRaw("BusinessInfo",
                        {{"businessName", camp.businessName},
                         {"countryCode", camp.countryCode},
                         {"businessContact", camp.contact},
                         {"businessEmail", camp.businessEmail},
                         {"ownerName", ""},
                         {"address", camp.address},
                         {"city", camp.city},
                         {"state", camp.state},
                         {"country", camp.country},
                         {"pinCode", ""},
                         {"smsLimit", 0},
                         {"hallLimit", 50},
                         {"newCampSeries", "C1"},
                         {"newCampStart", 1},
                         {"line1", ""},
                         {"line2", ""},
                         {"welcomeNote", ""},
                         {"prescriberNameEditable", false},
                         {"preferredLanguage", "HINDI"},
                         {"softVersion", CURAVEL_VERSION},
                         {"referralCode", camp.referralCode},
                         {"status", 1}});
        // An access level's status holds its kind, not an active flag as in the other records
        // here. The level is inserted before the account because the account stores its id.
        created.administratorLevelId = store.insertRaw("AccessLevel",
                                                       {{"accessName", "Administrator"},
                                                        {"pageControls", tenancy::pageControls({}, true)},
                                                        {"activityControls", tenancy::activityControls({}, 8, 3, true)},
                                                        {"status", tenancy::Administrator}});
        // The hall screen recognises cabin accounts by a level of this kind, so its status must
        // stay tenancy::Cabin whatever the level is named. No cabin account is created here.
        created.cabinLevelId = store.insertRaw(
            "AccessLevel",
            {{"accessName", "Cabin"},
             {"pageControls",
              tenancy::pageControls({"home", "caseAllocated", "followUp", "repeatMedicine", "SearchAll"})},
             {"activityControls",
              tenancy::activityControls({"add_data", "edit_data", "search_open_profile", "allow_repeat_prescription",
                                         "allow_new_timeline_prescription"},
                                        3, 6)},
             {"status", tenancy::Cabin}});
        created.administratorId = store.insertRaw("AdminStaff",
                                                  {{"staffName", camp.adminName},
                                                   {"staffContact", camp.adminUserName},
                                                   {"staffPassword", camp.adminPassword},
                                                   {"profileImage", ""},
                                                   {"accessLevel", created.administratorLevelId},
                                                   {"otp", nullptr},
                                                   {"loginToken", store::Json::array()},
                                                   {"status", 1}});
        // Runs after all four ids are filled in, so the callback can attach its own records to
        // these levels. An empty function is skipped, as calling one would throw.
        if (seed)
            seed(store, created);
    });
    // Registration waits until the transaction has returned: an exception from an insert or from
    // the seed leaves this line unreached, and the contact stays free for another attempt.
    registry.add(camp.countryCode, camp.contact, created.newDbName);
    return created;
}

} // namespace curavel::camp
