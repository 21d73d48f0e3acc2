/*
 * Maps access levels, accounts and prescribers to their JSON keys and reads them from JSON text.
 * The records nest: a prescriber holds an account in `cabinNumber`, and an account holds an access
 * level in `accessLevel`, each with a table of its own. Both account types get their table from
 * accountFields, while the prescriber template has one table per cabin type.
 */
#include "records/staff_records.h"

using namespace Qt::StringLiterals;

namespace {

// One table for both account shapes; the cabin account adds its logins between `status` and
// `createdAt`.
template <class R>
FieldTable<R> accountFields()
{
    // Neither const nor static, since entries are still appended below; the two callers keep the
    // finished table in statics of their own.
    FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::staffName>("staffName"_L1),
        required<R, &R::staffContact>("staffContact"_L1),
        required<R, &R::staffPassword>("staffPassword"_L1),
        required<R, &R::profileImage>("profileImage"_L1),
        required<R, &R::accessLevel>("accessLevel"_L1),
        optional<R, &R::otp>("otp"_L1),
        required<R, &R::status>("status"_L1),
    };
    // StaffInfo has no `loginToken`, so this line must not be instantiated for it; a plain if
    // would not compile.
    if constexpr (std::is_same_v<R, CabinAccount>)
        table.push_back(required<R, &R::loginToken>("loginToken"_L1));
    table.push_back(required<R, &R::createdAt>("createdAt"_L1));
    table.push_back(required<R, &R::updatedAt>("updatedAt"_L1));
    return table;
}

} // namespace

const FieldTable<AccessLevel> &AccessLevel::fields()
{
    using R = AccessLevel;
    static const FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::accessName>("accessName"_L1),
        required<R, &R::pageControls>("pageControls"_L1),
        required<R, &R::activityControls>("activityControls"_L1),
        required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
    };
    return table;
}

const FieldTable<StaffInfo> &StaffInfo::fields()
{
    static const FieldTable<StaffInfo> table = accountFields<StaffInfo>();
    return table;
}

// Hides the fields() inherited from StaffInfo; without it CabinAccount::fields() would name the
// StaffInfo table, which has no `loginToken`.
const FieldTable<CabinAccount> &CabinAccount::fields()
{
    static const FieldTable<CabinAccount> table = accountFields<CabinAccount>();
    return table;
}

template <class Cabin>
const FieldTable<PrescriberShape<Cabin>> &PrescriberShape<Cabin>::fields()
{
    using R = PrescriberShape<Cabin>;
    static const FieldTable<R> table{
        required<R, &R::id>("_id"_L1),
        required<R, &R::prescriberName>("prescriberName"_L1),
        required<R, &R::cabinNumber>("cabinNumber"_L1),
        required<R, &R::profileImage>("profileImage"_L1),
        required<R, &R::status>("status"_L1),
        required<R, &R::createdAt>("createdAt"_L1),
        required<R, &R::updatedAt>("updatedAt"_L1),
    };
    return table;
}

// The template's fields() is defined only here and the header declares both instantiations extern,
// so another cabin type needs a line in each place.
template struct PrescriberShape<CabinAccount>;
template struct PrescriberShape<StaffInfo>;

ReadResult<QList<AccessControls>> accessControlsFromJson(QByteArrayView json)
{
    return readRecordList<AccessControls>(json, "AccessControls"_L1);
}

ReadResult<QList<StaffInfo>> staffInfoFromJson(QByteArrayView json)
{
    return readRecordList<StaffInfo>(json, "StaffInfo"_L1);
}

ReadResult<SingleStaffInfo> singleStaffInfoFromJson(QByteArrayView json)
{
    return readRecord<SingleStaffInfo>(json, "SingleStaffInfo"_L1);
}

ReadResult<QList<Prescriber>> prescriberFromJson(QByteArrayView json)
{
    return readRecordList<Prescriber>(json, "Prescriber"_L1);
}
