/*
 * Turns a chosen image file into JPEG bytes ready to send: read, turned upright, narrowed,
 * encoded. A failure to read or encode comes back as a failed Result with a message, while an
 * oversized picture is reported here by a banner.
 */
#include "forms/entry/form_picture.h"

#include "notices/notice_center.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace FormPicture {

int maxWidthFor(const QString &folder) { return folder == QLatin1String("profilePicture") ? 450 : 800; }

Result<QByteArray> loadScaled(const QUrl &file, int maxWidth)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    QImageReader reader(path);
    // Applies the orientation stored in the file before the width is measured, so a sideways photo
    // is scaled by its upright width.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return Result<QByteArray>::fail(
            QStringLiteral("The picture %1 could not be read: %2").arg(path, reader.errorString()));
    // The height follows: 1600 x 1200 with a limit of 800 becomes 800 x 600.
    if (image.width() > maxWidth)
        image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 90))
        return Result<QByteArray>::fail(QStringLiteral("The picture %1 could not be converted to JPEG.").arg(path));
    return Result<QByteArray>::ok(bytes);
}

bool isFileSizeAcceptable(qint64 bytes)
{
    if (bytes <= maxBytes)
        return true;
    NoticeCenter::instance().myMaterialBanner(QStringLiteral("File Size Not Allowed"), QStringLiteral("warning"));
    return false;
}

} // namespace FormPicture
