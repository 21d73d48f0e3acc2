#include "screens/memberMedicalInfo/media_groups.h"

#include <QDateTime>

#include <algorithm>

// Scans the rows in the order given, so the days come out in the order of their first rows and an
// empty list gives no days. Each group keeps the date of the row that opened it.
QList<MediaCombo> groupMediaByDay(const QList<MemberMedia> &rows)
{
    QList<MediaCombo> days;
    for (const MemberMedia &row : rows) {
        const QDate day = row.mediaDate.toDateTime().date();
        const bool known = std::any_of(days.cbegin(), days.cend(), [&day](const MediaCombo &combo) {
            return combo.mediaDate.toDateTime().date() == day;
        });
        if (known)
            continue;
        MediaCombo combo{row.mediaDate, {}};
        for (const MemberMedia &other : rows) {
            if (other.mediaDate == row.mediaDate)
                combo.media.append(other);
        }
        days.append(combo);
    }
    return days;
}
