/*
 * Builds insert, update and soft-delete requests by copying the list's query and adding keys to
 * the copy, so the caller's query stays unchanged and a key it already had is replaced.
 */
#include "forms/entry/form_documents.h"

namespace FormDocuments {

Request save(const QCborMap &listQuery, const QCborMap &useData, const QString &editReference)
{
    QCborMap document = listQuery;
    document.insert(QStringLiteral("useData"), useData);
    // The reference decides: "0" gives a POST insert, while "abc" gives a PUT update whose
    // useUpdateWhere is "abc".
    if (editReference == newRecord)
        return {QStringLiteral("common/insertOne"), "POST", document};
    document.insert(QStringLiteral("useUpdateWhere"), editReference);
    return {QStringLiteral("common/updateOne"), "PUT", document};
}

Request softDelete(const QCborMap &listQuery, const QString &editReference)
{
    QCborMap document = listQuery;
    document.insert(QStringLiteral("useData"), QCborMap{{QStringLiteral("status"), 0}});
    document.insert(QStringLiteral("useUpdateWhere"), editReference);
    document.insert(QStringLiteral("skipMiddleWare"), true);
    document.insert(QStringLiteral("isDelete"), true);
    return {QStringLiteral("common/updateOne"), "PUT", document};
}

} // namespace FormDocuments
