#pragma once

#include "media/image_kind.h"

#include <optional>
#include <string>
#include <string_view>

namespace curavel::media {

// The desks send pictures scaled to at most 800 pixels wide; anything far beyond is no camp picture.
inline constexpr int maxPictureSide = 4096;

struct Picture
{
    std::string bytes;
    ImageKind kind;
};

// Decodes `bytes` as a picture of `kind` and writes it again from its pixels alone (JPEG stays JPEG,
// every other kind becomes PNG), so nothing else an upload carries is ever stored or served:
// metadata, bytes after the picture, another format behind a picture's first bytes. nullopt when
// the bytes are not one whole picture of that kind, or a side is longer than maxPictureSide.
std::optional<Picture> reencodePicture(std::string_view bytes, const ImageKind &kind);

} // namespace curavel::media
