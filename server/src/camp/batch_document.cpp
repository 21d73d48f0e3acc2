#include "camp/batch_document.h"

#include "camp/request_fields.h"
#include "camp/window_lists.h"
#include "errors/refusal.h"
#include "pdf/slip_document.h"

namespace curavel::camp {

BatchDocumentRequest BatchDocumentRequest::parse(const Json &body)
{
    BatchDocumentRequest request{requiredText(body, "selectedType", 40), requiredText(body, "batchId", 64)};
    if (request.selectedType != "medicineSlip")
        notAcceptable("Unknown Document " + quotedInput(request.selectedType));
    if (const Json slip = body.value("slip", Json()); !slip.is_null()) {
        if (!slip.is_number_integer() || slip.get<long long>() < 1)
            notAcceptable("slip Must Be A Slip Number From 1");
        request.slip = slip.get<std::size_t>();
    }
    return request;
}

std::string_view BatchDocumentRequest::accessVariant(const tenancy::Caller &caller) const
{
    const auto batch = caller.store.findRaw("PrintBatch", {{"_id", batchId}, {"status", 1}});
    return windowCode(batch ? batch->value("printWindow", Json()) : Json());
}

Outcome batchDocument(const tenancy::Caller &caller, const BatchDocumentRequest &request)
{
    const auto batch = caller.store.findRaw("PrintBatch", {{"_id", request.batchId}, {"status", 1}});
    if (!batch)
        notAcceptable("Print Batch Not Found");
    const std::string window = batch->value("printWindow", std::string());
    std::vector<pdf::MedicineSlip> slips = batch->value("slips", Json::array());
    pdf::DocumentInfo info{"Medicine Slips, Window " + window, batch->value("createdAt", std::string())};
    if (request.slip) {
        if (*request.slip > slips.size())
            notAcceptable("This Batch Has " + std::to_string(slips.size()) + " Slips");
        info.title += ", Slip " + std::to_string(*request.slip);
        info.firstNumber = *request.slip;
        info.ofTotal = slips.size();
        slips = {slips[*request.slip - 1]};
    }
    const std::string bytes = pdf::renderMedicineSlips(slips, info);
    caller.store.recordEvent("print", "PrintBatch", request.batchId, {{"slips", slips.size()}});
    Json data = Json::array();
    data.get_ref<Json::array_t &>().reserve(bytes.size());
    for (const char byte : bytes)
        data.push_back(static_cast<unsigned char>(byte));
    return {{{"pdfServerBuffer", {{"type", "Buffer"}, {"data", std::move(data)}}}}, "Print Info"};
}

} // namespace curavel::camp
