#pragma once

#include <string>
#include <string_view>

namespace curavel::http {

// The one part of a multipart/form-data upload.
struct UploadPart
{
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

// Reads an upload of exactly one part, strictly: the boundary from `contentType`, no preamble, the
// part's headers, its bytes, the closing delimiter. Anything else is refused (406) with the reason.
UploadPart readMultipartUpload(std::string_view contentType, std::string_view body);

} // namespace curavel::http
