#pragma once

#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

// The lists an access level can put into the dashboard's side panel ("notify1", "notify2" of its
// activityControls). 0 means no list; there is no type 2.
struct NotificationType
{
    int value = 0;
    QString name;
};

namespace NotificationHelper {

// Every type in the order the access form offers them, "None" first.
const QList<NotificationType> &notifyTypes();

// A type that has a list: known and not 0.
bool hasList(int type);
// Types 9 to 11 list the print batches of a pharmacy window; the others list patients.
bool listsPrintBatches(int type);
// The type's name, e.g. "Last Tokened Old"; empty for an unknown type.
QString nameOf(int type);

// The `common/getAll` document of a side panel tab showing `type` (which must have a list).
// `ownPrescriberFilter` ({"prescribedBy": id} entries) narrows types 3 and 4 to the logged-in
// cabin's own prescribers; pass it only for the first tab.
QCborMap sideTabQuery(int type, const QCborArray &ownPrescriberFilter = {});

} // namespace NotificationHelper
