#pragma once

#include "camp/document_shelf.h"
#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <optional>
#include <string>
#include <string_view>

namespace curavel::camp {

// share/getPdf: the document of a print batch ("medicineSlip" is the only kind).
struct BatchDocumentRequest
{
    std::string selectedType;
    std::string batchId;
    std::optional<std::size_t> slip; // one slip of the batch, numbered from 1 as its footer numbers it

    static BatchDocumentRequest parse(const Json &body);
    // A batch goes to those who may open its window ("100", "200", "300"; "" when there is no such
    // batch, which the operation then refuses).
    std::string_view accessVariant(const tenancy::Caller &caller) const;
};

// The batch's medicine slips as a PDF, rendered from the slips the batch kept and dated by the
// batch, so every request for one batch gets the same bytes: rendered once and kept on `shelf`; with
// `slip`, that slip alone (its footer still "Slip n Of m"). An unknown kind, a batch not in this camp
// or a slip number past its end is refused (406). The read is entered in the audit trail without
// waiting for the camp's writers.
DocumentShelf::Bytes batchDocument(const tenancy::Caller &caller, const BatchDocumentRequest &request,
                                   DocumentShelf &shelf);

// The reply form the print screen reads: {"pdfServerBuffer": {"type": "Buffer", "data": [bytes 0-255]}}.
Outcome documentAsByteList(const std::string &bytes);

} // namespace curavel::camp
