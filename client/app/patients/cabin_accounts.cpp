/*
 * Loads the staff accounts of status 1 from the server, sorted by name, and keeps those whose
 * access level is the cabin kind. The server does the status filter and the sorting, the client
 * the access filter. choices then reduces the result to what a view needs to offer.
 */
#include "patients/cabin_accounts.h"

#include "network/api_utils.h"
#include "network/basic_api_provider.h"
#include "records/access_kind.h"

#include <QCborArray>
#include <QCborMap>

namespace CabinAccounts {

namespace {} // namespace

QFuture<Result<QList<StaffInfo>>> fetch()
{
    const QCborMap query{{QStringLiteral("useData"),
                          QCborArray{QCborMap{{QStringLiteral("useModel"), QStringLiteral("AdminStaff")},
                                              {QStringLiteral("useWhere"), QCborMap{{QStringLiteral("status"), 1}}},
                                              {QStringLiteral("useSort"), QStringLiteral("staffName")}}}}};
    // The continuation captures nothing, so it does not depend on the caller still being there. A
    // failed request and an unreadable reply both come out as a failed result.
    return BasicApiProvider::instance()
        .jsonApi(QStringLiteral("common/getMultipleAll"), "POST", query, true)
        .then([](const Result<ApiReply> &reply) -> Result<QList<StaffInfo>> {
            if (!reply)
                return Result<QList<StaffInfo>>::fail(reply.error());
            const auto staff = ApiUtils::apiMultipleJsonHelper<StaffInfo>(reply.value());
            if (!staff)
                return Result<QList<StaffInfo>>::fail(staff.error());
            QList<StaffInfo> cabins;
            // The request holds a single query, so the staff list is the first element. If no
            // member is a cabin, the result is a success with an empty list.
            for (const StaffInfo &member : std::get<0>(staff.value())) {
                if (AccessKind(member.accessLevel.status) == AccessKind::Cabin)
                    cabins.append(member);
            }
            return Result<QList<StaffInfo>>::ok(cabins);
        });
}

QVariantList choices(const QList<StaffInfo> &cabins)
{
    QVariantList list;
    for (const StaffInfo &cabin : cabins)
        list.append(QVariantMap{{QStringLiteral("id"), cabin.id}, {QStringLiteral("name"), cabin.staffName}});
    return list;
}

} // namespace CabinAccounts
