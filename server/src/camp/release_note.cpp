#include "camp/release_note.h"

#include "camp/access_table.h"
#include "camp/request_fields.h"
#include "errors/refusal.h"

namespace curavel::camp {

ReleaseNoteSeen ReleaseNoteSeen::parse(const Json &body) { return {requiredText(body, "softVersion", 40)}; }

Outcome releaseNote(const Caller &caller, const ReleaseNoteSeen &seen)
{
    requireAccess(caller, {.subject = "custom/releaseNote", .action = Action::Run});
    caller.store.transaction([&] {
        const auto business = caller.store.findRaw("BusinessInfo", {{"status", 1}});
        if (!business)
            notAcceptable("Camp Configuration Missing");
        caller.store.updateRaw("BusinessInfo", business->value("_id", ""), {{"softVersion", seen.softVersion}});
    });
    return {nullptr, "Release Note Seen"};
}

} // namespace curavel::camp
