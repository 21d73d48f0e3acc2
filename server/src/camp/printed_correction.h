#pragma once

#include "tenancy/caller.h"

#include <functional>
#include <string>

namespace curavel::camp {

// Runs `write`, a client's change of record `id` of `model`, inside the caller's transaction. When it
// changed what the slip of a patient's printed current prescription shows (a medicine, its potency or
// posology, the note), the patient waits at his window again marked `correctedAfterPrinting`, and
// the printed batch keeps its document but lists that slip among its `supersededSlips`. Answers what
// the reply's message adds for the desk ("" when nothing was queued).
std::string requeuingACorrectedSlip(const tenancy::Caller &caller, const std::string &model, const std::string &id,
                                    const std::function<void()> &write);

// The heading of a waiting patient's slip that corrects a printed one ("" for any other slip).
std::string correctionHeading(store::CampStore &store, const store::Json &patient);

} // namespace curavel::camp
