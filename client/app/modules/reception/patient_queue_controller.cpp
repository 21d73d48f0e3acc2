/*
 * Passes a change of the current staff on as a change of the row permission, and gives the list's
 * search the shared patient fields.
 */
#include "patient_queue_controller.h"

#include "dynamicFiles/global_controller.h"
#include "modules/reception/patient_search.h"

PatientQueueController::PatientQueueController(QObject *parent) : ListPageController(parent)
{
    connect(&GlobalController::instance(), &GlobalController::currentStaffChanged, this,
            &PatientQueueController::mayOpenRowsChanged);
}

QStringList PatientQueueController::searchFields(int) const { return PatientSearch::fields(); }
