#pragma once

#include "http/api_call.h"
#include "tenancy/camp_registry.h"

#include <cstdint>
#include <string>

namespace curavel::http {

// common/media/<folder>: picture uploads (multipart part "mediaFile") into the caller's camp.
void addMediaUploadEndpoints(EndpointTable &table, tenancy::CampRegistry &registry, std::size_t maxUploadBytes,
                             std::uint64_t mediaQuotaBytes);

} // namespace curavel::http
