#pragma once

#include "network/basic_api_provider.h"
#include "records/result.h"

#include <QCborMap>
#include <QFuture>
#include <QString>

// Whether a patient about to be saved may be registered already: the camp is asked once for its
// patients of the same name and relative's name, or of the same contact number, and each found is
// worded on a line of its own, "Possible Duplicate: <name> <relation> <relative> | Regn # <number> |
// <district>". It is a warning only; nothing here keeps a patient from being saved.
namespace DuplicatePatients {

// Asks the camp about the patient of the form `values` (the edited patient `editingId` is never
// his own duplicate).
QFuture<Result<ApiReply>> ask(const QCborMap &values, const QString &editingId = {});
// The warning of the answer: empty when the camp has no such patient.
Result<QString> warning(const Result<ApiReply> &answer);

} // namespace DuplicatePatients
