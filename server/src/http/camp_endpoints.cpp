#include "http/camp_endpoints.h"

#include "camp/allocation_operations.h"
#include "camp/audit_trail_reading.h"
#include "camp/batch_document.h"
#include "camp/cabin_entry.h"
#include "camp/hall_waiting.h"
#include "camp/prescription_save.h"
#include "camp/print_batch.h"
#include "camp/release_note.h"
#include "camp/reset_operations.h"
#include "camp/token_operations.h"
#include "camp/videography_token.h"
#include "camp/window_lists.h"

namespace curavel::http {

void addCampEndpoints(EndpointTable &table, const SoftwareVersion &version)
{
    table["common/getSoftwareVersion"] = publicPost([version](const ApiRequest &) {
        return Reply{{{"softVersion", version.softVersion},
                      {"forceUpdate", version.forceUpdate},
                      {"specialMessage", version.specialMessage},
                      {"softMessage", version.softMessage},
                      {"status", 1}},
                     "Software Version"};
    });
    table["custom/releaseNote"] = operation(camp::releaseNote);
    table["custom/assignTokenNewPatient"] = operation(camp::assignTokenNewPatient);
    table["custom/assignTokenOldPatient"] = operation(camp::assignTokenOldPatient);
    table["custom/getHallWaiting"] = operation(camp::hallWaiting);
    table["custom/resetData"] = operation(camp::resetData);
    table["custom/assignAllocatedNo"] = operation(camp::assignAllocatedNo);
    table["custom/cabinEntered"] = operation(camp::cabinEntered);
    table["custom/savePatientPrescription"] = operation(camp::savePatientPrescription);
    table["custom/saveDirectPrescription"] = operation(camp::saveDirectPrescription);
    table["custom/assignedVideographyTokenNo"] = operation(camp::assignedVideographyTokenNo);
    table["custom/getWindowsData"] = operation(camp::windowList);
    table["custom/createPrintBatch"] = operation(camp::createPrintBatch);
    table["share/getPdf"] = operation(camp::batchDocument);
    table["custom/getAuditTrail"] = operation(camp::auditTrail);
}

} // namespace curavel::http
