#pragma once

#include "records/result.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// The picture of an entry form: read from the file the user chose, made small enough for the camp's
// screens, and checked for size before it is sent.
namespace FormPicture {

// Pictures larger than this many bytes are not sent.
inline constexpr qint64 maxBytes = 3'000'000;

// The widest a picture of `folder` is kept: profile pictures are small, documents stay readable.
int maxWidthFor(const QString &folder);

// The chosen image, scaled down (never up) to `maxWidth` pixels wide and encoded as JPEG.
Result<QByteArray> loadScaled(const QUrl &file, int maxWidth);

// Whether a picture of `bytes` may be sent; a refusal shows "File Size Not Allowed".
bool isFileSizeAcceptable(qint64 bytes);

} // namespace FormPicture
