/*
 * Builds the three cabin medicine fields of a prescription form and checks what the form gives
 * back. The keys below tie the two halves together: fields uses them to read a prescription and to
 * name the fields, and apply looks the values up under the same names. Medicine and posology are
 * references whose id is the field's value, while the potency is plain text.
 */
#include "patients/cabin_prescription.h"

#include "catalogues/catalogues.h"

namespace CabinPrescription {
namespace {

const QString medicineKey = QStringLiteral("cabinMedicine");
const QString potencyKey = QStringLiteral("cabinPotency");
const QString posologyKey = QStringLiteral("cabinPosology");

// The id of `reference` in `prescription` when it is one of `choices`, else empty.
QString chosenId(const QVariantMap &prescription, const QString &reference, const QVariantList &choices)
{
    // A missing reference reads as an empty map and so as an empty id, which leaves the field
    // unselected.
    const QString id = prescription.value(reference).toMap().value(QStringLiteral("id")).toString();
    for (const QVariant &choice : choices) {
        if (!id.isEmpty() && choice.toMap().value(QStringLiteral("id")).toString() == id)
            return id;
    }
    return {};
}

} // namespace

QList<FormField::Definition> fields(const QVariantMap &prescription)
{
    const Catalogues &catalogues = Catalogues::instance();
    return {
        {.name = medicineKey,
         .label = QStringLiteral("Cabin Medicine"),
         .hint = QStringLiteral("Select Cabin Medicine"),
         .kind = FormField::SearchChoice,
         .value = chosenId(prescription, medicineKey, catalogues.cabinMedicineChoices()),
         .parts = 3,
         .searchChoices = catalogues.cabinMedicineChoices()},
        {.name = potencyKey,
         .label = QStringLiteral("Cabin Potency"),
         .hint = QStringLiteral("-"),
         .capitalizeWords = true,
         .value = prescription.value(potencyKey).toString(),
         .parts = 3},
        {.name = posologyKey,
         .label = QStringLiteral("Cabin Posology"),
         .kind = FormField::SearchChoice,
         .value = chosenId(prescription, posologyKey, catalogues.cabinPosologyChoices()),
         .parts = 3,
         .searchChoices = catalogues.cabinPosologyChoices()},
    };
}

// Works on its own copy, so the caller's values stay as they were. The medicine decides first: a
// potency of "30" without a medicine is dropped, not refused. With a medicine but neither of the
// others, only the missing potency is reported, as the checks stop at the first failure.
Result<QCborMap> apply(QCborMap values)
{
    if (values.value(medicineKey).toString().isEmpty()) {
        values.remove(medicineKey);
        values.remove(potencyKey);
        values.remove(posologyKey);
    } else if (values.value(potencyKey).toString().isEmpty()) {
        return Result<QCborMap>::fail(QStringLiteral("Cabin Potency Required"));
    } else if (values.value(posologyKey).toString().isEmpty()) {
        return Result<QCborMap>::fail(QStringLiteral("Cabin Posology Required"));
    }
    return Result<QCborMap>::ok(values);
}

} // namespace CabinPrescription
