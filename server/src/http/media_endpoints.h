#pragma once

#include "camp/camp_registry.h"
#include "http/api_call.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace curavel::http {

// common/media/<folder>: picture uploads (multipart part "mediaFile") into the caller's camp.
void addMediaUploadEndpoints(EndpointTable &table, camp::CampRegistry &registry, std::size_t maxUploadBytes,
                             std::uint64_t mediaQuotaBytes);

// Answers with the bytes of `file` as `contentType`, its length given up front and the bytes read
// piece by piece as the connection takes them, so a large picture or document is never held whole.
void sendFile(httplib::Response &response, const std::filesystem::path &file, const std::string &contentType);

} // namespace curavel::http
