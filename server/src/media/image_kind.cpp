/*
 * Tells a picture's type from its first bytes or from a stored extension, answering both from one
 * table.
 */
#include "media/image_kind.h"

#include <array>

namespace curavel::media {

namespace {

// sniffImage() picks entries by index, so their order must stay in step with it.
const std::array<ImageKind, 4> kKinds = {
    {{"jpg", "image/jpeg"}, {"png", "image/png"}, {"webp", "image/webp"}, {"gif", "image/gif"}}};

// The length is tested first because substr() throws when `at` lies past the end.
bool startsWith(std::string_view bytes, std::string_view prefix, size_t at = 0)
{
    return bytes.size() >= at + prefix.size() && bytes.substr(at, prefix.size()) == prefix;
}

} // namespace

std::optional<ImageKind> sniffImage(std::string_view bytes)
{
    if (startsWith(bytes, "\xFF\xD8\xFF"))
        return kKinds[0];
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n"))
        return kKinds[1];
    // Bytes 4 to 7 hold the RIFF length, which varies, so they are skipped.
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8))
        return kKinds[2];
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return kKinds[3];
    return std::nullopt;
}

std::optional<ImageKind> imageKindOfExtension(std::string_view extension)
{
    for (const ImageKind &kind : kKinds)
        if (kind.extension == extension)
            return kind;
    return std::nullopt;
}

} // namespace curavel::media
