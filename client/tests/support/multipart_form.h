#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// One part of a multipart/form-data body: the field name, file name and content type it declares, and
// its bytes.
struct FormPart
{
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray content;
};

// The parts of a body sent with the content type `contentType`; nothing when it is not a multipart form
// or its body does not follow the boundary that type names.
std::optional<QList<FormPart>> formParts(const QByteArray &contentType, const QByteArray &body);
