#pragma once

#include "records/result.h"
#include "records/staff_records.h"

#include <QFuture>
#include <QList>
#include <QVariantList>

// The camp's cabins: the active staff accounts whose access level is the cabin kind, in the order of
// the staff list (by name). A failed load has been told to the user by the server client.
namespace CabinAccounts {

QFuture<Result<QList<StaffInfo>>> fetch();

// The cabins as the views' choices: {id, name} each, in the same order.
QVariantList choices(const QList<StaffInfo> &cabins);

} // namespace CabinAccounts
