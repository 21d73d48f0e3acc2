#pragma once

#include "forms/fields/form_field.h"
#include "records/result.h"

#include <QCborMap>
#include <QList>
#include <QVariantMap>

// The cabin medicine of a prescription, as every prescription form writes it: the medicine, its
// potency and its posology, and the rule that they go together.
namespace CabinPrescription {

// "Cabin Medicine", "Cabin Potency" and "Cabin Posology" (a third of a row each), starting at
// `prescription`'s values; a medicine no longer in the catalogue starts empty.
QList<FormField::Definition> fields(const QVariantMap &prescription = {});

// The form's values as saved: without a medicine the three keys are dropped (a potency or
// posology typed alone goes with them); a medicine without its potency or posology is refused with
// the notice saying which is missing.
Result<QCborMap> apply(QCborMap values);

} // namespace CabinPrescription
