#pragma once

#include "http/api_call.h"
#include "http/server_options.h"

namespace curavel::http {

// common/getSoftwareVersion, the camp operations, and those that this server does
// not offer yet (answered 501 with a message for the user).
void addCampEndpoints(EndpointTable &table, const SoftwareVersion &version);

} // namespace curavel::http
