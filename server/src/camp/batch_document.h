#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>

namespace curavel::camp {

// share/getPdf: the document of a print batch ("medicineSlip" is the only kind).
struct BatchDocumentRequest
{
    std::string selectedType;
    std::string batchId;

    static BatchDocumentRequest parse(const Json &body);
};

// The batch's medicine slips as a PDF, in the reply form the print screen reads:
// {"pdfServerBuffer": {"type": "Buffer", "data": [bytes 0-255]}}. Rendered from the slips the batch
// kept and dated by the batch, so every request for one batch gets the same bytes. An unknown kind or
// a batch not in this camp is refused (406).
Outcome batchDocument(const tenancy::Caller &caller, const BatchDocumentRequest &request);

} // namespace curavel::camp
