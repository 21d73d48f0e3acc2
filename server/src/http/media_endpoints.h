#pragma once

#include "camp/camp_registry.h"
#include "http/api_call.h"

#include <cstdint>
#include <string>

namespace curavel::http {

// common/media/<folder>: picture uploads (multipart part "mediaFile") into the caller's camp.
void addMediaUploadEndpoints(EndpointTable &table, camp::CampRegistry &registry, std::size_t maxUploadBytes,
                             std::uint64_t mediaQuotaBytes);

} // namespace curavel::http
