#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

// The documents an entry form sends. Each starts from the list tab's current query, so the server
// sees the same model, filter and paging the list was loaded with.
namespace FormDocuments {

// "0" as the edit reference: the form enters a new record.
inline const QString newRecord = QStringLiteral("0");

struct Request
{
    QString endpoint;
    QByteArray method;
    QCborMap document;
};

// Insert (new record) or update (an edit reference) carrying `useData`.
Request save(const QCborMap &listQuery, const QCborMap &useData, const QString &editReference);

// Records are never removed: the delete marks the record inactive.
Request softDelete(const QCborMap &listQuery, const QString &editReference);

} // namespace FormDocuments
