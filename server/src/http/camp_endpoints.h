#pragma once

#include "http/api_call.h"
#include "http/server_options.h"

namespace curavel::http {

// common/getSoftwareVersion and the camp operations (custom/..., share/getPdf); those this server
// does not offer yet answer 501 with a message for the user.
void addCampEndpoints(EndpointTable &table, const SoftwareVersion &version);

} // namespace curavel::http
