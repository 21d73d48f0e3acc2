/*
 * Searches old and new patients in one tab and opens the timeline of the one pressed. The tab
 * exists from onInit(), but sendsPage() lets no request out until there is a search text.
 */
#include "screens/searchAll/search_all_controller.h"

#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/timeline/timeline_controller.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

SearchAllController::SearchAllController(QObject *parent) : ListPageController(parent) {}

void SearchAllController::onInit()
{
    addTab<PatientInfo>(text("All Patients"), PatientSearch::baseQuery(text("tokenNo"), 1000), 1000,
                        QLatin1StringView("PatientInfo"));
}

bool SearchAllController::sendsPage(const ListTab &tab) const { return !tab.searchText().isEmpty(); }

void SearchAllController::openTimeline(const QVariantMap &patient) { TimelineController::open(patient); }

QStringList SearchAllController::searchFields(int) const { return PatientSearch::fields(); }

// Names both types instead of leaving the filter out, so a record with a different patientType
// does not appear.
QCborArray SearchAllController::ownFilters(int) const
{
    return {QCborMap{
        {text("$or"),
         QCborArray{QCborMap{{text("patientType"), text("OLD")}}, QCborMap{{text("patientType"), text("NEW")}}}}}};
}
