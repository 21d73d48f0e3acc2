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

DocumentShelf::Bytes batchDocument(const tenancy::Caller &caller, const BatchDocumentRequest &request,
                                   DocumentShelf &shelf)
{
    const auto batch = caller.store.findRaw("PrintBatch", {{"_id", request.batchId}, {"status", 1}});
    if (!batch)
        notAcceptable("Print Batch Not Found");
    const Json kept = batch->value("slips", Json::array());
    if (request.slip && *request.slip > kept.size())
        notAcceptable("This Batch Has " + std::to_string(kept.size()) + " Slips");
    const std::string key = caller.newDbName + "/" + request.batchId + "/" + std::to_string(request.slip.value_or(0));
    DocumentShelf::Bytes bytes = shelf.get(key, [&] {
        std::vector<pdf::MedicineSlip> slips = kept;
        pdf::DocumentInfo info{"Medicine Slips, Window " + batch->value("printWindow", std::string()),
                               batch->value("createdAt", std::string())};
        if (request.slip) {
            info.title += ", Slip " + std::to_string(*request.slip);
            info.firstNumber = *request.slip;
            info.ofTotal = slips.size();
            slips = {slips[*request.slip - 1]};
        }
        return pdf::renderMedicineSlips(slips, info);
    });
    caller.store.recordRead("print", "PrintBatch", request.batchId, {{"slips", request.slip ? 1 : kept.size()}});
    return bytes;
}

Outcome documentAsByteList(const std::string &bytes)
{
    // Written straight as text: a list of numbers an element at a time would cost more than the render.
    std::string text = R"({"pdfServerBuffer":{"type":"Buffer","data":[)";
    text.reserve(text.size() + bytes.size() * 4 + 3);
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned value = static_cast<unsigned char>(bytes[i]);
        char *end = digits + sizeof digits;
        char *start = end;
        do
            *--start = static_cast<char>('0' + value % 10);
        while (value /= 10);
        if (i > 0)
            text += ',';
        text.append(start, end);
    }
    text += "]}}";
    return {nullptr, "Print Info", std::move(text)};
}

} // namespace curavel::camp
