/*
 * Turns a notification type number into its name and into the query document that fetches its
 * list. Small builders nest to make that document: conditions are one-entry maps, gathered under
 * "$and" and wrapped with the model, message and, for patients, a sort. The name table serves
 * nameOf() and hasList(), while sideTabQuery() and listsPrintBatches() test the numbers
 * themselves, so a new type must be entered in each place that concerns it.
 */
#include "screens/dashboard/notify_types.h"

#include <QStringList>

namespace NotificationHelper {
namespace {

// Conditions and operators are both made with this, so is("status", 1) gives {"status": 1}.
QCborMap is(const char *key, const QCborValue &value) { return QCborMap{{QLatin1String(key), value}}; }

// {"$or": [{"patientLevel": level}, ...]} in the order given.
QCborMap anyLevel(const QStringList &levels)
{
    QCborArray any;
    for (const QString &level : levels)
        any.append(is("patientLevel", level));
    return is("$or", any);
}

// The three lists differ in where they begin: TOKEN counts only as tokened, and ALLOCATED counts
// as tokened and in the cabin but not as prescribed.
const QStringList tokenedLevels{QStringLiteral("TOKEN"), QStringLiteral("ALLOCATED"), QStringLiteral("PRESCRIBED"),
                                QStringLiteral("VIDEOGRAPHY")};
const QStringList prescribedLevels{QStringLiteral("PRESCRIBED"), QStringLiteral("VIDEOGRAPHY")};
const QStringList cabinLevels{QStringLiteral("ALLOCATED"), QStringLiteral("PRESCRIBED"), QStringLiteral("VIDEOGRAPHY")};

// The sort is descending (-1), so the date field passed in decides what newest means for the list.
QCborMap patientQuery(const QCborArray &conditions, const char *newestFirstBy)
{
    return QCborMap{{QStringLiteral("useModel"), QStringLiteral("Patient")},
                    {QStringLiteral("useMessage"), QStringLiteral("Patient Info")},
                    {QStringLiteral("useWhere"), is("$and", conditions)},
                    {QStringLiteral("useSort"), is(newestFirstBy, -1)}};
}

// The window is compared as text, "100" and not the number 100, while status is a number; CBOR
// keeps the two types apart.
QCborMap printBatchQuery(const char *window)
{
    return QCborMap{{QStringLiteral("useModel"), QStringLiteral("PrintBatch")},
                    {QStringLiteral("useMessage"), QStringLiteral("Print Info")},
                    {QStringLiteral("useWhere"),
                     is("$and", QCborArray{is("printWindow", QLatin1String(window)), is("status", 1)})}};
}

QCborMap prescribedQuery(const char *patientType, const QCborArray &ownPrescriberFilter)
{
    QCborArray conditions{is("patientType", QLatin1String(patientType)), is("status", 1), anyLevel(prescribedLevels)};
    // Without prescriber entries the condition is left out, since MongoDB refuses an empty "$or"
    // array.
    if (!ownPrescriberFilter.isEmpty())
        conditions.append(is("$or", ownPrescriberFilter));
    return patientQuery(conditions, "cabinOutAt");
}

} // namespace

const QList<NotificationType> &notifyTypes()
{
    // A value is not an index: type 3 stands at index 2, so types are looked up by value.
    static const QList<NotificationType> types{
        {0, QStringLiteral("None")},
        {1, QStringLiteral("Last Tokened Old")},
        {3, QStringLiteral("Last Prescribed Old")},
        {4, QStringLiteral("Last Prescribed New")},
        {5, QStringLiteral("Last Checkin")},
        {6, QStringLiteral("Last Entered Cabin")},
        {7, QStringLiteral("Last Videography")},
        {8, QStringLiteral("Last Tokened New")},
        {9, QStringLiteral("Printed Window 1")},
        {10, QStringLiteral("Printed Window 2")},
        {11, QStringLiteral("Printed Window 3")},
    };
    return types;
}

QString nameOf(int type)
{
    for (const NotificationType &known : notifyTypes()) {
        if (known.value == type)
            return known.name;
    }
    return {};
}

// An unknown number such as 2 has an empty name and so no list; 0 needs its own test because it is
// named "None".
bool hasList(int type) { return type != 0 && !nameOf(type).isEmpty(); }

bool listsPrintBatches(int type) { return type >= 9 && type <= 11; }

QCborMap sideTabQuery(int type, const QCborArray &ownPrescriberFilter)
{
    const QCborArray newTokened{is("patientType", QStringLiteral("NEW")), is("status", 1), anyLevel(tokenedLevels)};
    switch (type) {
    case 1:
        return patientQuery({is("patientType", QStringLiteral("OLD")), is("status", 1), anyLevel(tokenedLevels)},
                            "checkInAt");
    case 3: return prescribedQuery("OLD", ownPrescriberFilter);
    case 4: return prescribedQuery("NEW", ownPrescriberFilter);
    case 5:
    // Types 5 and 8 ask for the same patients and differ only in their name.
    case 8: return patientQuery(newTokened, "checkInAt");
    case 6: return patientQuery({is("isInCabin", true), is("status", 1), anyLevel(cabinLevels)}, "cabinInAt");
    case 7:
        return patientQuery({is("patientType", QStringLiteral("NEW")), is("status", 1),
                             is("patientLevel", QStringLiteral("VIDEOGRAPHY"))},
                            "videoAt");
    case 9: return printBatchQuery("100");
    case 10: return printBatchQuery("200");
    case 11: return printBatchQuery("300");
    // Numbers without a list, such as 0 and 2, give an empty map.
    default: return {};
    }
}

} // namespace NotificationHelper
