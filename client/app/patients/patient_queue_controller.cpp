#include "patients/patient_queue_controller.h"

#include "patients/patient_search.h"
#include "session/global_controller.h"

PatientQueueController::PatientQueueController(QObject *parent) : ListPageController(parent)
{
    connect(&GlobalController::instance(), &GlobalController::currentStaffChanged, this,
            &PatientQueueController::mayOpenRowsChanged);
}

QStringList PatientQueueController::searchFields(int) const { return PatientSearch::fields(); }
