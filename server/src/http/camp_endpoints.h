#pragma once

#include "http/api_call.h"
#include "http/server_options.h"

namespace curavel::http {

// common/getSoftwareVersion and the camp operations (custom/..., share/getPdf).
void addCampEndpoints(EndpointTable &table, const SoftwareVersion &version);

} // namespace curavel::http
