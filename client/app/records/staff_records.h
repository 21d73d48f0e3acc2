#pragma once

#include "records/record_reader.h"

// An access level: which screens (`pageControls`) and actions (`activityControls`) its accounts
// may use. `status` is also the level's kind (AccessKind).
// The maps are kept exactly as the server sent them.
struct AccessLevel
{
    QString id;
    QString accessName;
    QCborMap pageControls;
    QCborMap activityControls;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;

    static const FieldTable<AccessLevel> &fields();
    bool operator==(const AccessLevel &) const = default;
};
// The same level as a row of the access level list.
using AccessControls = AccessLevel;

// A staff account: a person or a cabin that logs in.
struct StaffInfo
{
    QString id;
    QString staffName;
    QString staffContact;
    QString staffPassword;
    QString profileImage;
    AccessLevel accessLevel;
    QCborValue otp{nullptr}; // the server's one-time-password state, carried unchanged
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;

    static const FieldTable<StaffInfo> &fields();
    bool operator==(const StaffInfo &) const = default;
};
// The logged-in member.
using SingleStaffInfo = StaffInfo;

// A cabin's account as a prescriber carries it: a staff account plus its open logins.
struct CabinAccount : StaffInfo
{
    QCborArray loginToken;

    static const FieldTable<CabinAccount> &fields();
    bool operator==(const CabinAccount &) const = default;
};

// A prescriber and the cabin account he works in. A prescriber read from the prescriber list
// carries the cabin with its logins (`Prescriber`); one embedded in a patient carries it without.
template <class Cabin>
struct PrescriberShape
{
    QString id;
    QString prescriberName;
    Cabin cabinNumber;
    QString profileImage;
    qint64 status = 0;
    Timestamp createdAt;
    Timestamp updatedAt;

    static const FieldTable<PrescriberShape> &fields();
    bool operator==(const PrescriberShape &) const = default;
};
extern template struct PrescriberShape<CabinAccount>;
extern template struct PrescriberShape<StaffInfo>;

using Prescriber = PrescriberShape<CabinAccount>;

ReadResult<QList<AccessControls>> accessControlsFromJson(QByteArrayView json);
ReadResult<QList<StaffInfo>> staffInfoFromJson(QByteArrayView json);
ReadResult<SingleStaffInfo> singleStaffInfoFromJson(QByteArrayView json);
ReadResult<QList<Prescriber>> prescriberFromJson(QByteArrayView json);
