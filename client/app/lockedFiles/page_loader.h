#pragma once

#include "api_service.h"
#include "result.h"

#include <QJsonObject>
#include <QString>

class ListPageController;

// The page operations every list controller shares. `tab` is 0 for tab 1 and 1 for tab 2.
namespace PageLoader {

// Loads one page into a tab: marks it loading, keeps `document` as the tab's current query, sends it
// to `useApi` and hands the reply to preparePageData. A failure leaves the rows, the page number and
// the more-data flag as they were (the user has been told); the tab stops loading in every case.
void fetchBodyData(ListPageController &controller, int tab, const QJsonObject &document,
                   const QString &useApi = QStringLiteral("common/getAll"));

// Empties a tab and marks it as loading its first page.
void preparePageVariables(ListPageController &controller, int tab);

// Empties a tab and loads its first page for `reason`; does nothing (false) while the tab is loading.
bool resetThenFetchNewData(ListPageController &controller, int tab, const QString &reason);

// Adds a page reply to a tab: its records below the rows shown, whether more pages exist and which
// comes next. A reply whose paging keys or records cannot be read changes nothing and is a failure.
Result<void> preparePageData(ListPageController &controller, int tab, const ApiReply &reply);

} // namespace PageLoader
