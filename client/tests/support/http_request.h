#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

// One HTTP/1.1 request as a test endpoint received it.
struct HttpRequest
{
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, in the order sent
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QList<QByteArray> headerNames() const;

    // The first whole request in `buffer`, taken out of it; nothing while the buffer holds only a part.
    static std::optional<HttpRequest> takeFrom(QByteArray &buffer);
};
