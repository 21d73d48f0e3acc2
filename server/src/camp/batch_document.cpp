#include "camp/batch_document.h"

#include "camp/request_fields.h"
#include "errors/refusal.h"
#include "pdf/slip_document.h"

namespace curavel::camp {

BatchDocumentRequest BatchDocumentRequest::parse(const Json &body)
{
    BatchDocumentRequest request{requiredText(body, "selectedType", 40), requiredText(body, "batchId", 64)};
    if (request.selectedType != "medicineSlip")
        notAcceptable("Unknown Document " + quotedInput(request.selectedType));
    return request;
}

Outcome batchDocument(const tenancy::Caller &caller, const BatchDocumentRequest &request)
{
    const auto batch = caller.store.findRaw("PrintBatch", {{"_id", request.batchId}, {"status", 1}});
    if (!batch)
        notAcceptable("Print Batch Not Found");
    const std::vector<pdf::MedicineSlip> slips = batch->value("slips", Json::array());
    const std::string bytes =
        pdf::renderMedicineSlips(slips,
                                 {"Medicine Slips, Window " + batch->value("printWindow", std::string()),
                                  batch->value("createdAt", std::string())});
    caller.store.recordEvent("print", "PrintBatch", request.batchId, {{"slips", slips.size()}});
    Json data = Json::array();
    data.get_ref<Json::array_t &>().reserve(bytes.size());
    for (const char byte : bytes)
        data.push_back(static_cast<unsigned char>(byte));
    return {{{"pdfServerBuffer", {{"type", "Buffer"}, {"data", std::move(data)}}}}, "Print Info"};
}

} // namespace curavel::camp
