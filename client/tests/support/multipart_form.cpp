/*
 * Takes a multipart form body apart by walking from one delimiter to the next. formParts() reads
 * the boundary from the content type and hands each segment to partOf(), which reads the part's
 * headers with the help of parameter(). One malformed segment makes the whole result empty.
 */
#include "multipart_form.h"

namespace {

// The value of `name=` in a header's parameters ("form-data; name=\"x\"; filename=\"y\""), quotes taken off.
QByteArray parameter(const QByteArray &header, const QByteArray &name)
{
    for (const QByteArray &item : header.split(';')) {
        const QByteArray trimmed = item.trimmed();
        // Only the item is lowered, so `name` must be given in lower case. Matching at the item's
        // start keeps `name=` from being found inside `filename=`.
        if (!trimmed.toLower().startsWith(name + "="))
            continue;
        QByteArray value = trimmed.mid(name.size() + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

std::optional<FormPart> partOf(const QByteArray &segment)
{
    const qsizetype headerEnd = segment.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    FormPart part;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off.
    for (const QByteArray &line : segment.left(headerEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            part.name = parameter(value, "name");
            part.fileName = parameter(value, "filename");
        } else if (name == "content-type") {
            part.contentType = value;
        }
    }
    part.content = segment.mid(headerEnd + 4);
    return part;
}

} // namespace

std::optional<QList<FormPart>> formParts(const QByteArray &contentType, const QByteArray &body)
{
    if (!contentType.toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const QByteArray boundary = parameter(contentType, "boundary");
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    if (!body.startsWith(delimiter))
        return std::nullopt;
    QList<FormPart> parts;
    qsizetype from = delimiter.size();
    // Each part sits between "\r\n" after a delimiter and "\r\n" before the next; "--" after one ends the body.
    while (body.mid(from, 2) == "\r\n") {
        // With boundary `b` and a 20-byte segment, `from` is 3, the segment starts at 5, `next` is
        // 25 and `from` becomes 30.
        const qsizetype next = body.indexOf("\r\n" + delimiter, from + 2);
        if (next < 0)
            return std::nullopt;
        const std::optional<FormPart> part = partOf(body.mid(from + 2, next - from - 2));
        if (!part)
            return std::nullopt;
        parts.append(*part);
        from = next + 2 + delimiter.size();
    }
    // A body cut off right after a delimiter fails here; bytes after the closing `--` are not
    // looked at.
    if (body.mid(from, 2) != "--")
        return std::nullopt;
    return parts;
}
