/*
 * Decodes an upload with gdk-pixbuf and encodes the resulting pixels afresh, so the output is
 * built from pixels and not from the input bytes. The loader is fed the whole upload, then closed,
 * and only then asked for its picture. A failure at any of these steps gives nullopt, and the
 * smart pointers release the loader and the errors on each way out.
 */
#include "media/picture_reencode.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>

namespace curavel::media {

namespace {

template <typename T>
struct GObjectUnref
{
    void operator()(T *object) const { g_object_unref(object); }
};
using Loader = std::unique_ptr<GdkPixbufLoader, GObjectUnref<GdkPixbufLoader>>;

struct ErrorFree
{
    void operator()(GError *error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

// The decoder of exactly the sniffed kind, so no other format's decoder ever sees the bytes.
const char *loaderType(const ImageKind &kind)
{
    for (const char *type : {"png", "gif", "webp"})
        if (kind.extension == type)
            return type;
    // Other extensions give nullptr, which reencodePicture turns into nullopt before a loader is
    // made.
    return kind.extension == "jpg" ? "jpeg" : nullptr;
}

// Told the picture's size before any pixel is decoded: a huge one is shrunk to nothing, so it is never
// allocated, and refused afterwards.
void boundSize(GdkPixbufLoader *loader, int width, int height, gpointer tooLarge)
{
    if (width > maxPictureSide || height > maxPictureSide || width < 1 || height < 1) {
        *static_cast<bool *>(tooLarge) = true;
        gdk_pixbuf_loader_set_size(loader, 1, 1);
    }
}

} // namespace

std::optional<Picture> reencodePicture(std::string_view bytes, const ImageKind &kind)
{
    const char *type = loaderType(kind);
    if (!type || bytes.empty())
        return std::nullopt;
    GError *raw = nullptr;
    Loader loader(gdk_pixbuf_loader_new_with_type(type, &raw));
    Error opened(raw);
    if (!loader)
        return std::nullopt;
    bool tooLarge = false;
    // Connected before the first write, because the loader emits this signal while it is being
    // fed.
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(boundSize), &tooLarge);
    const bool written =
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar *>(bytes.data()), bytes.size(), &raw);
    Error writing(raw);
    // GLib expects an error pointer to be null on entry, and the previous error now belongs to its
    // own holder.
    raw = nullptr;
    // Closing also reports a picture that ends too early, which the write alone may accept. It
    // runs even after a failed write, since a loader has to be closed before its last reference
    // goes.
    const bool closed = gdk_pixbuf_loader_close(loader.get(), &raw);
    Error closing(raw);
    GdkPixbuf *pixels = gdk_pixbuf_loader_get_pixbuf(loader.get()); // owned by the loader
    if (!written || !closed || tooLarge || !pixels)
        return std::nullopt;

    const bool jpeg = kind.extension == "jpg";
    gchar *buffer = nullptr;
    gsize size = 0;
    raw = nullptr;
    // A GIF or WebP is saved as PNG here, and an animation keeps just its still image.
    const gboolean saved = jpeg
        ? gdk_pixbuf_save_to_buffer(pixels, &buffer, &size, "jpeg", &raw, "quality", "90", nullptr)
        : gdk_pixbuf_save_to_buffer(pixels, &buffer, &size, "png", &raw, nullptr);
    Error saving(raw);
    if (!saved)
        return std::nullopt;
    // Copied by length, as encoded pictures contain zero bytes; the buffer is freed only after the
    // copy.
    Picture picture{std::string(buffer, size), *imageKindOfExtension(jpeg ? "jpg" : "png")};
    g_free(buffer);
    return picture;
}

} // namespace curavel::media
