#pragma once

#include "tenancy/camp_registry.h"

#include <string>

namespace curavel::camp {

// What an operator (or the sign-up) tells about a new camp.
struct NewCamp
{
    std::string countryCode = "91";
    std::string contact; // the master contact: staff log in with it
    std::string businessName;
    std::string businessEmail;
    std::string address;
    std::string city;
    std::string state;
    std::string country = "India";
    std::string referralCode;
    std::string adminName = "Administrator";
    std::string adminUserName; // the first account's staffContact
    std::string adminPassword; // clear text; stored only as a hash
};

struct CreatedCamp
{
    std::string newDbName;
    std::string administratorLevelId;
    std::string cabinLevelId;
    std::string administratorId;
};

// Creates the camp's configuration, its "Administrator" (kind 2) and "Cabin" (kind 3) access levels
// — the client cannot create those kinds — and the first administrator account, then registers the
// camp. `seed` runs inside the same transaction before registration, for callers that add more.
// 406 when the contact already has a camp or a value is unusable.
CreatedCamp createCamp(tenancy::CampRegistry &registry, const NewCamp &camp,
                       const std::function<void(store::CampStore &, const CreatedCamp &)> &seed = {});

// Master contacts are 6 to 15 digits; country codes 1 to 4 digits.
bool isContactNumber(const std::string &text);
bool isCountryCode(const std::string &text);

} // namespace curavel::camp
