/*
 * Registers the software version reply and the camp operations in the endpoint table. Most go
 * through addOperation, which parses the body, names the access variant and wraps the outcome in
 * the usual envelope. The PDF endpoint is put together by hand, since its reply depends on the
 * Accept header and its calls share a shelf of documents. Registration runs none of the
 * operations: it stores handlers that the server calls later, and a name registered twice keeps
 * the later handler.
 */
#include "http/camp_endpoints.h"

#include "camp/allocation_operations.h"
#include "camp/audit_trail_reading.h"
#include "camp/batch_document.h"
#include "camp/cabin_entry.h"
#include "camp/duplicate_patients.h"
#include "camp/endpoint_names.h"
#include "camp/hall_waiting.h"
#include "camp/prescription_save.h"
#include "camp/print_batch.h"
#include "camp/release_note.h"
#include "camp/reset_operations.h"
#include "camp/token_operations.h"
#include "camp/videography_token.h"
#include "camp/window_lists.h"
#include "http/accept_header.h"

namespace curavel::http {

void addCampEndpoints(EndpointTable &table, const SoftwareVersion &version)
{
    // Open to callers who are not logged in. The version is captured by copy, so the handler does
    // not depend on the reference passed in. The "status" of 1 is part of the data; the HTTP
    // status stays at 200.
    table["common/getSoftwareVersion"] = publicPost([version](const ApiRequest &) {
        return Reply{{{"softVersion", version.softVersion},
                      {"forceUpdate", version.forceUpdate},
                      {"specialMessage", version.specialMessage},
                      {"softMessage", version.softMessage},
                      {"status", 1}},
                     "Software Version"};
    });
    addOperation(table, camp::endpoint::releaseNote, camp::releaseNote);
    addOperation(table, camp::endpoint::assignTokenNewPatient, camp::assignTokenNewPatient);
    addOperation(table, camp::endpoint::assignTokenOldPatient, camp::assignTokenOldPatient);
    addOperation(table, camp::endpoint::getHallWaiting, camp::hallWaiting);
    addOperation(table, camp::endpoint::resetData, camp::resetData);
    addOperation(table, camp::endpoint::assignAllocatedNo, camp::assignAllocatedNo);
    addOperation(table, camp::endpoint::cabinEntered, camp::cabinEntered);
    addOperation(table, camp::endpoint::savePatientPrescription, camp::savePatientPrescription);
    addOperation(table, camp::endpoint::saveDirectPrescription, camp::saveDirectPrescription);
    addOperation(table, camp::endpoint::assignedVideographyTokenNo, camp::assignedVideographyTokenNo);
    addOperation(table, camp::endpoint::getWindowsData, camp::windowList);
    addOperation(table, camp::endpoint::createPrintBatch, camp::createPrintBatch);
    // A caller that asks for the PDF itself gets its bytes; others the documented list of byte values.
    // Batches are a few a day of a few hundred kilobytes each: the last hundred or so stay.
    auto shelf = std::make_shared<camp::DocumentShelf>(64 << 20);
    // The handler and the calls it prepares share ownership of the shelf, so it outlives this
    // function and documents can be reused from one call to the next.
    CallerHandler document = [shelf](const tenancy::Caller &caller, const ApiRequest &call) {
        auto request = parsed<camp::BatchDocumentRequest>(call);
        const bool asBytes = namesMediaType(call.accept, "application/pdf");
        // Preparing the call does not touch the document: batchDocument runs inside the closure,
        // after the server has checked the variant. The closure holds the parsed request, which
        // the variant may point into.
        return ParsedCall{.variant = request->accessVariant(caller), .run = [shelf, &caller, request, asBytes] {
                              const auto bytes = camp::batchDocument(caller, *request, *shelf);
                              // With a documentType set the bytes go out as the whole body,
                              // without the data and message envelope.
                              if (asBytes)
                                  return Reply{.encodedData = *bytes, .documentType = "application/pdf"};
                              return answer(camp::documentAsByteList(*bytes));
                          }};
    };
    // The door names the same operation addOperation would, so the access rules of getPdf apply
    // whichever form the reply takes.
    table[std::string(camp::endpoint::getPdf)] = {
        "POST", Body::JsonObject, {.operation = camp::endpoint::getPdf}, std::move(document)};
    addOperation(table, camp::endpoint::getAuditTrail, camp::auditTrail);
    addOperation(table, camp::endpoint::findDuplicatePatients, camp::findDuplicatePatients);
}

} // namespace curavel::http
