/*
 * Lists the new patients at the allocated level in one tab with a caption kept by CountCaption,
 * and hands a pressed row to the patient profile's cabin entry.
 */
#include "screens/caseAllocated/case_allocated_controller.h"

#include "lists/count_caption.h"
#include "patients/patient_search.h"
#include "records/patient_records.h"
#include "screens/patientProfile/patient_profile_controller.h"

namespace {

QString text(const char *latin) { return QString::fromLatin1(latin); }

} // namespace

CaseAllocatedController::CaseAllocatedController(QObject *parent) : ListPageController(parent) {}

void CaseAllocatedController::onInit()
{
    // The limit of 1000 is given to both the query and the tab, so keep the two equal.
    ListTab *tab = addTab<PatientInfo>(text("Allocated Cases"), PatientSearch::baseQuery(text("allocatedNo"), 1000),
                                       1000, QLatin1StringView("PatientInfo"));
    CountCaption::follow(tab, text("Allocated Cases"));
}

QStringList CaseAllocatedController::searchFields(int) const { return PatientSearch::fields(); }

QCborArray CaseAllocatedController::ownFilters(int) const
{
    // The level is what separates this list from the allocation desk's, which asks for "TOKEN"
    // instead.
    return {QCborMap{{text("patientType"), text("NEW")}}, QCborMap{{text("patientLevel"), text("ALLOCATED")}}};
}

void CaseAllocatedController::openPatient(const QVariantMap &patient)
{
    PatientProfileController::enterCabin(patient, this);
}
