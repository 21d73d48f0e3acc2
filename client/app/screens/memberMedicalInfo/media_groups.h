#pragma once

#include "records/side_records.h"

#include <QList>

// A patient's media by day, in the order the rows came (newest first): a row opens a day when no
// earlier day has its calendar date; a day holds every row whose date is exactly the day's.
QList<MediaCombo> groupMediaByDay(const QList<MemberMedia> &rows);
