#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>

namespace curavel::camp {

// custom/releaseNote: the client version whose release note the camp's staff have seen. The camp is
// the caller's; countryCode and businessContact in the body are not needed.
struct ReleaseNoteSeen
{
    std::string softVersion;

    static ReleaseNoteSeen parse(const Json &body);
};

// Records the version in the camp configuration, so the note is shown once per camp and version.
Outcome releaseNote(const tenancy::Caller &caller, const ReleaseNoteSeen &seen);

} // namespace curavel::camp
