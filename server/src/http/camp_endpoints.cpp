#include "http/camp_endpoints.h"

#include "camp/access_controls.h"
#include "http/body_fields.h"

namespace curavel::http {

namespace {

Reply releaseNote(ApiCall &call)
{
    const auth::Caller &caller = call.who();
    if (caller.levelKind() != camp::Administrator && caller.levelKind() != camp::Cabin)
        throw store::Refusal(406, "NotAcceptableError: Limited Access!");
    // The camp is the caller's; countryCode and businessContact in the body are not needed.
    const std::string softVersion = requiredText(call.body, "softVersion", 40);
    store::CampStore &campStore = *caller.store;
    campStore.transaction([&] {
        const auto business = campStore.findRaw("BusinessInfo", {{"status", 1}});
        if (!business)
            throw store::Refusal(406, "NotAcceptableError: Camp Configuration Missing");
        campStore.updateRaw("BusinessInfo", business->value("_id", ""), {{"softVersion", softVersion}});
    });
    return {nullptr, "Release Note Seen"};
}

const char *const kLaterOperations[] = {
    "custom/assignTokenNewPatient", "custom/assignTokenOldPatient",     "custom/getHallWaiting",
    "custom/resetData",             "custom/assignAllocatedNo",         "custom/cabinEntered",
    "custom/assignedVideographyTokenNo", "custom/savePatientPrescription", "custom/saveDirectPrescription",
    "custom/getWindowsData",        "custom/createPrintBatch",          "share/getPdf"};

} // namespace

void addCampEndpoints(EndpointTable &table, const SoftwareVersion &version)
{
    table["common/getSoftwareVersion"] = postJson(Access::Public, [version](ApiCall &) {
        return Reply{{{"softVersion", version.softVersion},
                      {"forceUpdate", version.forceUpdate},
                      {"specialMessage", version.specialMessage},
                      {"softMessage", version.softMessage},
                      {"status", 1}},
                     "Software Version"};
    });
    table["custom/releaseNote"] = postJson(Access::LoggedIn, releaseNote);
    for (const char *name : kLaterOperations)
        table[name] = postJson(Access::LoggedIn, [](ApiCall &) -> Reply {
            throw store::Refusal(501, "NotAcceptableError: This Camp Operation Is Not Available On This Server Yet");
        });
}

} // namespace curavel::http
