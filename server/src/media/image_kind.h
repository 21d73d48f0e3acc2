#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace curavel::media {

struct ImageKind
{
    std::string extension;   // without the dot: "jpg", "png", "webp", "gif"
    std::string contentType; // "image/jpeg", ...
};

// The kind of picture `bytes` hold, read from their leading signature (JPEG, PNG, WebP, GIF);
// nullopt for anything else, whatever name or content type the upload claimed.
std::optional<ImageKind> sniffImage(std::string_view bytes);

// The kind belonging to a stored file's extension; nullopt for any other extension.
std::optional<ImageKind> imageKindOfExtension(std::string_view extension);

} // namespace curavel::media
