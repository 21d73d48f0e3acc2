/*
 * Lists old patients once a search text is entered, and opens the pressed one's profile as a
 * repeat prescription. The tab is set up in onInit(), but sendsPage() holds its requests back
 * while the search is empty.
 */
#include "screens/repeatMedicine/repeat_medicine_controller.h"

#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/patientProfile/patient_profile_controller.h"
#include "session/session.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

RepeatMedicineController::RepeatMedicineController(QObject *parent) : PatientQueueController(parent) {}

void RepeatMedicineController::onInit()
{
    addTab<PatientInfo>(text("Repeat Medicine"), PatientSearch::baseQuery(text("tokenNo"), 1000), 1000,
                        QLatin1StringView("PatientInfo"));
}

bool RepeatMedicineController::sendsPage(const ListTab &tab) const { return !tab.searchText().isEmpty(); }

bool RepeatMedicineController::mayOpenRows() const
{
    return Session::instance().mayDo(text("allow_repeat_prescription"));
}

void RepeatMedicineController::openPatient(const QVariantMap &patient)
{
    // The permission is checked again at the press, so the profile stays closed even if a row
    // calls this without asking mayOpenRows() first.
    if (mayOpenRows())
        PatientProfileController::open(patient, this, true);
}

QCborArray RepeatMedicineController::ownFilters(int) const { return {QCborMap{{text("patientType"), text("OLD")}}}; }
