/*
 * Stores the version of the release note a camp's staff have seen in that camp's configuration.
 */
#include "camp/release_note.h"

#include "camp/operation_lookups.h"
#include "camp/request_fields.h"

namespace curavel::camp {

ReleaseNoteSeen ReleaseNoteSeen::parse(const Json &body) { return {requiredText(body, "softVersion", 40)}; }

Outcome releaseNote(const tenancy::Caller &caller, const ReleaseNoteSeen &seen)
{
    // The request names no camp record, so its id is looked up and written in one transaction.
    caller.store.transaction([&] {
        const Json camp = campConfiguration(caller.store);
        caller.store.updateRaw("BusinessInfo", camp.value("_id", ""), {{"softVersion", seen.softVersion}});
    });
    return {nullptr, "Release Note Seen"};
}

} // namespace curavel::camp
