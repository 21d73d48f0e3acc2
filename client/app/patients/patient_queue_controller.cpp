/*
 * Gives the same patient search fields for whichever tab asks, and announces mayOpenRows again
 * when the session's staff changes.
 */
#include "patients/patient_queue_controller.h"

#include "patients/patient_search.h"
#include "session/session.h"

PatientQueueController::PatientQueueController(QObject *parent) : ListPageController(parent)
{
    connect(&Session::instance(), &Session::currentStaffChanged, this, &PatientQueueController::mayOpenRowsChanged);
}

QStringList PatientQueueController::searchFields(int) const { return PatientSearch::fields(); }
